#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace hr {

struct PlayoffsTable {
    int characterInd = 0;
    int score = 0;
};

// The bracket of a playoffs run. Slots: 0 the player and 1 the opponent (semi-final A), 2 and
// 3 (semi-final B), 4 and 5 the finalists, 6 the champion. ind: 0 before the semi-final, 1
// before the final, 2 once the run is over.
struct PlayoffsScriptable {
    static constexpr int kSlots = 7;
    static constexpr std::string_view kAsset = "playoffs/PlayoffsScriptable";

    std::vector<PlayoffsTable> playoffsTables;
    int ind = 0;

    // The one bracket of the process: the shipped data asset, loaded once and written by every
    // run, so it outlives the scene loads between the matches.
    static std::shared_ptr<PlayoffsScriptable> Shared();
};

// The bracket's rules on plain values; the controller gathers them from the match.

// Looks a run needs: the player's and three others.
constexpr int kPlayoffsLooks = 4;

// A fresh bracket: the player in slot 0 and three distinct other looks drawn into slots 1 to 3.
// Without four looks it is left empty (the invitation never shows then).
void CreateBracket(PlayoffsScriptable& b, int playerInd, int characterTypeCount);

// A match decided by numbers drawn around the level of the match just played, never level.
void SimulateMatch(PlayoffsScriptable& b, int t1, int t2, int w, int playerScore, int npcScore);

// Enters the player's finished match and moves the run on. Returns whether the player won the
// final. A level score counts as the player's.
bool EnterMatch(PlayoffsScriptable& b, int playerScore, int npcScore, int npcCharacterInd);

// The look of the next opponent, or -1 when no match is left.
int NextOpponent(const PlayoffsScriptable& b);

}  // namespace hr
