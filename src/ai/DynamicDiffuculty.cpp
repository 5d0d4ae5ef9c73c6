/*
 * Tunes the opponent at two speeds. A whole level, picked by an index that is kept in the
 * settings, is copied onto the controller, the talents and the character; small steps on single
 * values follow scores and steals. The index moves with the score lead, measured from the level
 * the match started at, and each reload overwrites the steps made so far. Bounded keeps the shared
 * index in GlobalVariables inside the list, whose first entries may stand for negative levels.
 */
#include "ai/DynamicDiffuculty.h"

#include <algorithm>

#include "ai/NPCController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTalentController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace hr {

namespace {
// Positive while the player is ahead, negative while the opponent is.
int Lead() {
    return GlobalVariables::playerStats.score - GlobalVariables::npcStats.score;
}

// std::clamp takes three values of one type, so the limits are cast to the type of the tuned
// value. The range's x must not exceed its y.
template <class T>
T Clamp(T v, Config::pair range) {
    return std::clamp(v, static_cast<T>(range.x), static_cast<T>(range.y));
}

// The count becomes an int before the subtraction, so an empty list gives -1 and then 0 instead of
// wrapping round to a huge unsigned number.
int LastEntry(size_t count) {
    return std::max(static_cast<int>(count) - 1, 0);
}
}  // namespace

void DynamicDiffuculty::OnFirstFrame() {
    nPCController = Object().Get<NPCController>();
    characterTalentController = FindInChildren<CharacterTalentController>(true);
    int stored = 0;
    // Without a settings store, or on a first launch, the level is 0, which is within Lowest and
    // Highest for any list.
    if (auto* s = GetEngine().Settings()) stored = s->GetInt(Config::PP_NPC_Diffuculty, 0);
    // A list shortened since the index was stored must not be read past its end.
    stored = Bounded(stored);
    GlobalVariables::diffucultyInd = stored;
    // Stays fixed for the match: SetDiffuculty adds its shift to this and not to the current
    // index, so repeated scores do not pile shifts on one another.
    startDiffuculty = stored;
    GetValues();
}

void DynamicDiffuculty::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnScore, this, &DynamicDiffuculty::Score);
    subscriptions.Add(e.OnStealBall, this, &DynamicDiffuculty::StealBall);
    subscriptions.Add(e.OnCantStealBall, this, &DynamicDiffuculty::CantStealBall);
    subscriptions.Add(e.OnGameOver, this, &DynamicDiffuculty::GameOver);
}

int DynamicDiffuculty::Lowest() const {
    // A first level outside the list would leave level 0 without values.
    return -std::clamp(firstLevel, 0, LastEntry(diffucultyScriptables.size()));
}

// With five entries and firstLevel 2, the levels run from -2 to 2. An empty list gives 0 for both
// ends.
int DynamicDiffuculty::Highest() const {
    return Lowest() + LastEntry(diffucultyScriptables.size());
}

void DynamicDiffuculty::GetValues() {
    if (diffucultyScriptables.empty()) return;
    // Turns a level into a list position: when Lowest is -2, level -2 is entry 0 and level 0 is
    // entry 2.
    int index = Bounded(GlobalVariables::diffucultyInd) - Lowest();
    const DiffucultyScriptable* d = diffucultyScriptables[index].get();
    // An empty slot leaves the previous tuning in place, although the index has already moved.
    if (!d) return;
    CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
    if (characterTalentController) {
        characterTalentController->twoPointPercentage = d->twoPointPercentage;
        characterTalentController->threePointPercentage = d->threePointPercentage;
        characterTalentController->fivePointPercentage = d->fivePointPercentage;
        // The character gets its talents from the component, so this has to follow the three
        // assignments.
        if (npc) npc->SetCharacterTalents(*characterTalentController);
    }
    if (NPCController* c = nPCController) {
        c->deffenceNumeratorUpdateTime = d->deffenceNumeratorUpdateTime;
        c->attackNumeratorUpdateTime = d->attackNumeratorUpdateTime;
        c->deffenceRandomDestValue = d->deffenceRandomDestValue;
        c->powerUpChaseDelay = d->powerUpChaseDelay;
        c->shootDelay = d->shootDelay;
        c->clearShotPlayerDistCheck = d->clearShotPlayerDistCheck;
        c->clearShotPositionDistCheck = d->clearShotPositionDistCheck;
        c->emergencyShotDistCheck = d->emergencyShotDistCheck;
    }
    if (npc) {
        npc->looseBallPercentage = d->looseBallPercentage;
        npc->cantStealBallPercentage = d->cantStealBallPercentage;
    }
    // Comes last, once the new intervals are on the controller.
    if (nPCController) nPCController->SetAgent();
}

// Also runs during a match, through SetDiffuculty, so a match that is left early still leaves its
// shifted level in the settings.
void DynamicDiffuculty::Store(int index) {
    GlobalVariables::diffucultyInd = Bounded(index);
    if (auto* s = GetEngine().Settings())
        s->SetInt(Config::PP_NPC_Diffuculty, GlobalVariables::diffucultyInd);
}

void DynamicDiffuculty::SetDiffuculty() {
    int lead = Lead();
    // Falling behind eases the game sooner than leading hardens it, and the division drops the
    // remainder: a lead of 7 gives 1, a deficit of 7 gives -2, and a deficit of 2 gives 0.
    int shift = lead > 0 ? lead / 4 : lead / 3;
    int index = startDiffuculty + shift;
    // Compared before clamping: beyond either end every score reloads the level.
    if (index == GlobalVariables::diffucultyInd) return;
    // GetValues reads the index from GlobalVariables, so it must be stored first.
    Store(index);
    GetValues();
}

// At a limit further steps have no effect, and a step back counts from the limit, not from the sum
// of the steps asked for.
void DynamicDiffuculty::StepDefenceSpread(float step) {
    if (NPCController* c = nPCController)
        c->deffenceRandomDestValue =
            Clamp(c->deffenceRandomDestValue + step, Config::npc_deffenceRandomDestValueMinMax);
}

void DynamicDiffuculty::StepAttackInterval(float step) {
    if (NPCController* c = nPCController) {
        c->attackNumeratorUpdateTime =
            Clamp(c->attackNumeratorUpdateTime + step, Config::npc_attackNumeratorUpdateTimeMinMax);
        c->SetAgent();
    }
}

void DynamicDiffuculty::StepDefenceInterval(float step) {
    if (NPCController* c = nPCController) {
        c->deffenceNumeratorUpdateTime = Clamp(c->deffenceNumeratorUpdateTime + step,
                                               Config::npc_deffenceNumeratorUpdateTimeMinMax);
        c->SetAgent();
    }
}

void DynamicDiffuculty::StepLooseBall(int step) {
    if (CharacterManagerSC* npc = GlobalVariables::npcManager.Get())
        npc->looseBallPercentage =
            Clamp(npc->looseBallPercentage + step, Config::npc_looseBallPercentageMinMax);
}

void DynamicDiffuculty::StepCantStealBall(int step) {
    if (CharacterManagerSC* npc = GlobalVariables::npcManager.Get())
        npc->cantStealBallPercentage =
            Clamp(npc->cantStealBallPercentage + step, Config::npc_cantStealBallPercentageMinMax);
}

void DynamicDiffuculty::Score(bool player) {
    // The level goes first: a reload overwrites both values stepped below, so stepping earlier
    // would lose the step.
    SetDiffuculty();
    float sign = player ? -1.f : 1.f;
    StepDefenceSpread(sign * Config::dynDiff_deffenceRandomDestSetValue);
    StepAttackInterval(sign * Config::dynDiff_AttackNumeratorSetValue);
}

// The two sides are not mirror images: the player's steal moves two values, the opponent's moves
// these two the other way and two more besides.
void DynamicDiffuculty::StealBall(bool player) {
    if (player) {
        StepDefenceSpread(-Config::dynDiff_deffenceRandomDestSetValue);
        StepLooseBall(-Config::dynDiff_LooseBallSetValue);
        return;
    }
    StepDefenceSpread(Config::dynDiff_deffenceRandomDestSetValue);
    StepLooseBall(Config::dynDiff_LooseBallSetValue);
    StepCantStealBall(Config::dynDiff_CantStealBallSetValue);
    StepDefenceInterval(Config::dynDiff_DeffenceNumeratorSetValue);
}

// Takes back the last two steps of an opponent's steal, so one of each cancels out unless a limit
// was hit in between.
void DynamicDiffuculty::CantStealBall(bool player) {
    if (player) return;
    StepCantStealBall(-Config::dynDiff_CantStealBallSetValue);
    StepDefenceInterval(-Config::dynDiff_DeffenceNumeratorSetValue);
}

// The margin decides, not the flags: a final lead of 25 adds 2 levels, a deficit of 13 takes 1
// off, and anything under 10 changes nothing. This comes on top of the shift already made during
// the match, and no values are reloaded, as the result is for the next match.
void DynamicDiffuculty::GameOver(bool, bool) {
    Store(GlobalVariables::diffucultyInd + Lead() / 10);
}

}  // namespace hr
