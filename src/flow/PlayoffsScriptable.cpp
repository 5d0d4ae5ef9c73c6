/*
 * Holds the rules of a four-look knockout as free functions on a bracket passed in by the caller.
 * CreateBracket has to run first, as the other functions need all seven slots. EnterMatch then
 * records each match of the player, fills the other results through SimulateMatch and advances
 * ind, from which NextOpponent picks the slot to play.
 */
#include "flow/PlayoffsScriptable.h"

#include <algorithm>

#include "platform/assets/DataAssets.h"
#include "platform/core/Random.h"

namespace hr {

using platform::Random;

std::shared_ptr<PlayoffsScriptable> PlayoffsScriptable::Shared() {
    // The cache made the record writable; only the bracket is written to after loading.
    return std::const_pointer_cast<PlayoffsScriptable>(
        platform::DataAssets::Get<PlayoffsScriptable>(std::string(kAsset)));
}

void CreateBracket(PlayoffsScriptable& b, int playerInd, int characterTypeCount) {
    b.playoffsTables.assign(PlayoffsScriptable::kSlots, PlayoffsTable{});
    b.ind = 0;
    b.playoffsTables[0].characterInd = playerInd;
    std::vector<int> candidates;
    for (int i = 0; i < characterTypeCount; ++i)
        if (i != playerInd) candidates.push_back(i);
    if (characterTypeCount < kPlayoffsLooks || candidates.size() < 3) return;
    for (int slot = 1; slot <= 3; ++slot) {
        // Erasing each pick keeps the looks distinct: with 5 looks and the player on 2, the
        // candidates are 0, 1, 3, 4, and drawing position 1 takes look 1 and leaves 0, 3, 4. The
        // index relies on Range excluding its upper bound.
        int at = Random::Range(0, static_cast<int>(candidates.size()));
        b.playoffsTables[static_cast<size_t>(slot)].characterInd =
            candidates[static_cast<size_t>(at)];
        candidates.erase(candidates.begin() + at);
    }
}

void SimulateMatch(PlayoffsScriptable& b, int t1, int t2, int w, int playerScore, int npcScore) {
    if (b.playoffsTables.size() < PlayoffsScriptable::kSlots) return;
    // Scores of 30 and 25 give a base of 27, so each side draws from 22 to 41. Low-scoring matches
    // are lifted to a base of 20, which gives 15 to 34.
    int base = std::max(0, playerScore + npcScore) / 2;
    base = std::max(base, 20);
    PlayoffsTable& a = b.playoffsTables[static_cast<size_t>(t1)];
    PlayoffsTable& c = b.playoffsTables[static_cast<size_t>(t2)];
    a.score = Random::Range(base - 5, base + 15);
    c.score = Random::Range(base - 5, base + 15);
    // Breaks a tie in favour of t1, so the comparison below has a clear winner.
    if (a.score == c.score) a.score += Random::Range(1, 5);
    b.playoffsTables[static_cast<size_t>(w)].characterInd =
        a.score > c.score ? a.characterInd : c.characterInd;
}

bool EnterMatch(PlayoffsScriptable& b, int playerScore, int npcScore, int npcCharacterInd) {
    bool won = false;
    if (b.playoffsTables.size() < PlayoffsScriptable::kSlots) {
        ++b.ind;
        return won;
    }
    auto slot = [&](size_t i) -> PlayoffsTable& { return b.playoffsTables[i]; };
    bool lost = playerScore < npcScore;
    // The switch tests the old ind while the stored one already moves on; a lost semi-final then
    // overwrites it with 2.
    switch (b.ind++) {
        case 0:
            slot(0).score = playerScore;
            slot(1).score = npcScore;
            // Fills slot 5 with the other finalist, so it has to run before the final between
            // slots 4 and 5 can be simulated.
            SimulateMatch(b, 2, 3, 5, playerScore, npcScore);
            if (lost) {
                slot(4).characterInd = npcCharacterInd;
                // With the player out, the final is played by numbers at once, so the champion is
                // known when the table is next drawn.
                SimulateMatch(b, 4, 5, 6, playerScore, npcScore);
                b.ind = 2;
            } else {
                slot(4).characterInd = slot(0).characterInd;
            }
            break;
        case 1:
            slot(4).score = playerScore;
            slot(5).score = npcScore;
            won = !lost;
            slot(6).characterInd = lost ? npcCharacterInd : slot(0).characterInd;
            break;
        default:
            break;
    }
    return won;
}

int NextOpponent(const PlayoffsScriptable& b) {
    if (b.playoffsTables.size() < PlayoffsScriptable::kSlots) return -1;
    // Slot 1 is the semi-final opponent, and slot 5 below is the winner of the simulated
    // semi-final.
    if (b.ind == 0) return b.playoffsTables[1].characterInd;
    if (b.ind == 1) return b.playoffsTables[5].characterInd;
    return -1;
}

}  // namespace hr
