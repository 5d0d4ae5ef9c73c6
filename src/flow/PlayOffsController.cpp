/*
 * Enters match results into the playoffs bracket and redraws the table from it. The bracket holds
 * the state of the run, and FillTable clears the slots and rebuilds them from it. FillTable also
 * puts the next opponent's look into GlobalVariables, and SetMatchScore later hands that value to
 * EnterMatch, so the table has to be filled before the match it leads to.
 */
#include "flow/PlayOffsController.h"

#include <algorithm>

#include "foundation/GlobalVariables.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "ui/UIAvatarController.h"

namespace hr {

namespace {
constexpr const char* kLeaveText = "Leave the playoffs";
constexpr const char* kPracticeText = "Go to practice";
}  // namespace

void PlayOffsController::CreatePlayoffs() {
    win = false;
    if (!playoffsScriptable) return;
    CreateBracket(*playoffsScriptable, GlobalVariables::playerCharacterInd,
                  GlobalVariables::characterTypeCount);
}

void PlayOffsController::SetMatchScore() {
    if (!playoffsScriptable) return;
    bool won = EnterMatch(*playoffsScriptable, GlobalVariables::playerStats.score,
                          GlobalVariables::npcStats.score, GlobalVariables::npcCharacterInd);
    // A lost match leaves win as it was. CreatePlayoffs clears it for a new run, and FillTable
    // settles it from the bracket once the final is over.
    if (won) win = true;
}

void PlayOffsController::SetOtherMatchScore(int t1, int t2, int w) {
    if (!playoffsScriptable) return;
    SimulateMatch(*playoffsScriptable, t1, t2, w, GlobalVariables::playerStats.score,
                  GlobalVariables::npcStats.score);
}

void PlayOffsController::ShowLook(PlayOffsTeam& team, int characterInd) {
    if (!team.uIAvatarController) return;
    team.uIAvatarController->ShowLook(characterInd);
    team.uIAvatarController->Object().SetActive(true);
}

void PlayOffsController::HideLook(PlayOffsTeam& team) {
    if (team.uIAvatarController) team.uIAvatarController->Object().SetActive(false);
}

void PlayOffsController::FillTable() {
    for (size_t i = 0; i < playOffsTeams.size(); ++i) {
        PlayOffsTeam& t = playOffsTeams[i];
        HideLook(t);
        // The last slot's score text is left alone: with seven slots, 0 to 5 are cleared.
        if (t.score && i + 1 < playOffsTeams.size()) t.score->text.clear();
        if (t.frame && !colors.empty()) t.frame->color = colors[0];
        if (t.name) t.name->text.clear();
        if (t.dim) t.dim->SetActive(false);
    }
    for (platform::SceneObject* o : {matchBtn, winText, loseText})
        if (o) o->SetActive(false);
    if (!playoffsScriptable) return;
    const PlayoffsScriptable& b = *playoffsScriptable;
    // Each stage redraws the earlier ones too, since the loop above wiped them. Ranges exclude
    // their end, so 0, 4 covers slots 0 to 3. Scores are filled in only for rounds already played.
    switch (b.ind) {
        case 0:
            SetGroup(0, 4, false);
            break;
        case 1:
            SetGroup(0, 4, true);
            SetGroup(3, 6, false);
            DimLoser(0, 1, 4);
            DimLoser(2, 3, 5);
            break;
        case 2:
            SetGroup(0, 4, true);
            SetGroup(3, 6, true);
            SetGroup(6, 7, false);
            DimLoser(0, 1, 4);
            DimLoser(2, 3, 5);
            DimLoser(4, 5, 6);
            break;
        default:
            return;
    }
    // A negative result keeps the opponent already set.
    if (int next = NextOpponent(b); next >= 0) GlobalVariables::npcCharacterInd = next;
    bool over = b.ind == 2;
    // Also right when the table is drawn in a later scene than the final's.
    if (over) win = b.playoffsTables[6].characterInd == b.playoffsTables[0].characterInd;
    if (matchBtn) matchBtn->SetActive(!over);
    if (over) {
        platform::SceneObject* result = win ? winText : loseText;
        if (result) result->SetActive(true);
    }
    if (gotoPracticeText) gotoPracticeText->text = over ? kPracticeText : kLeaveText;
}

void PlayOffsController::SetGroup(int startInd, int endInd, bool fillScore) {
    if (!playoffsScriptable) return;
    const auto& slots = playoffsScriptable->playoffsTables;
    for (int i = startInd; i < endInd; ++i) {
        auto at = static_cast<size_t>(i);
        if (at >= slots.size() || at >= playOffsTeams.size()) break;
        PlayOffsTeam& t = playOffsTeams[at];
        const PlayoffsTable& slot = slots[at];
        ShowLook(t, slot.characterInd);
        bool mine = slot.characterInd == GlobalVariables::playerCharacterInd;
        size_t colour = mine ? 2 : 1;
        // If colors is too short for the index, the frame keeps the empty-slot colour FillTable
        // gave it.
        if (t.frame && colour < colors.size()) t.frame->color = colors[colour];
        if (fillScore && t.score) t.score->text = std::to_string(slot.score);
        if (t.name) {
            auto look = static_cast<size_t>(slot.characterInd);
            t.name->text = mine ? "YOU" : look < lookNames.size() ? lookNames[look] : "";
        }
    }
}

void PlayOffsController::DimLoser(int a, int b, int w) {
    if (!playoffsScriptable) return;
    const auto& slots = playoffsScriptable->playoffsTables;
    auto at = [](int i) { return static_cast<size_t>(i); };
    // One test of the highest index covers all three slots in both lists: for 4, 5 and 6, each
    // list needs at least seven entries.
    if (at(std::max({a, b, w})) >= std::min(slots.size(), playOffsTeams.size())) return;
    // The winner is recognised by look, not by score. If slots 0 and 1 hold looks 3 and 5 and slot
    // 4 holds 5, slot 0 is dimmed. This relies on the two looks of a pair being different; equal
    // ones would both stay bright.
    const int winner = slots[at(w)].characterInd;
    for (int i : {a, b})
        if (slots[at(i)].characterInd != winner && playOffsTeams[at(i)].dim)
            playOffsTeams[at(i)].dim->SetActive(true);
}

}  // namespace hr
