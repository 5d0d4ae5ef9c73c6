/*
 * Runs the restart after a score: the scorer celebrates while the opponent goes through its corner
 * phase. SetSantraValues starts both halves, and SantraDone_M and CornerDone end them separately,
 * in either order. A celebration that ends first leaves the scorer in santraOpponentCornerWait.
 * CornerDone also takes the ball from its holder and passes DeactivateBall a delay and a place
 * beside the corner.
 */
#include <algorithm>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Random.h"

namespace hr {

using platform::Vec3;

void CharacterManagerSC::SetSantraValues() {
    if (colider) colider->SetTrigger(true);
    santra = true;
    santraOpponentCornerWait = false;
    point = 5;
    // The opponent's corner flag is raised before the celebration starts, so SantraDone_M can rely
    // on it when choosing between waiting and unlocking.
    if (oppCharacterManagerSC) oppCharacterManagerSC->Corner();
    bus().OnLockControls.Raise(this);
}

// The two hoop distances pick the celebration: 9 from its own hoop and 5 from the other plays the
// still one, 4 and 10 the running one, and a tie the still one.
void CharacterManagerSC::SantraGoal() {
    if (GameIsOver()) return;
    SetSantraValues();
    if (DistanceToMyHoop() >= DistanceToOppHoop()) {
        santraStill = true;
        SantraStillE();
    } else if (santraStill) {
        SantraStillE();  // an earlier still celebration never finished
    } else {
        SantraRunE();
    }
}

void CharacterManagerSC::SantraDunk() {
    if (GameIsOver()) return;
    SetSantraValues();
    SantraDunkE();
}

// The client peer's choice, called from GoalRPC: the same distance test, without SetSantraValues
// or the santraStill flag.
void CharacterManagerSC::CheckGoalSantra() {
    if (DistanceToMyHoop() >= DistanceToOppHoop())
        SantraStillE();
    else
        SantraRunE();
}

void CharacterManagerSC::StartCelebration(std::string_view trigger, int variants, float delay) {
    SetMovementAnimator(0.f);
    if (animator) {
        // SantraDoneRPC left this true after the previous celebration, so it is cleared before the
        // new trigger.
        animator->SetBool(Config::animatorSantraDone, false);
        animator->SetFloat(Config::animatorSantraID,
                           static_cast<float>(platform::Random::Range(0, variants)));
        animator->SetTrigger(trigger);
    }
    bus().OnSantra.Raise(delay, player, false);
    GlobalVariables::SetTimeOut(true);
}

void CharacterManagerSC::SantraStillE() {
    StartCelebration(Config::animatorSantraStill, 4, 0.1f);
}

void CharacterManagerSC::SantraRunE() {
    StartCelebration(Config::animatorSantra, 7, 0.7f);
}

void CharacterManagerSC::SantraDunkE() {
    StartCelebration(Config::animatorSantra, 7, 0.1f);
}

void CharacterManagerSC::SantraDone_M() {
    if (!santra) {
        // A repeat (arrival, then the celebration's end): the flags are already reset; a scorer
        // still waiting for the opponent's corner must not be let go early.
        if (!santraOpponentCornerWait) Unlock();
        return;
    }
    SantraDoneE();
    if (colider) colider->SetTrigger(false);
    if (oppCharacterManagerSC && oppCharacterManagerSC->corner)
        santraOpponentCornerWait = true;
    else
        Unlock();
}

void CharacterManagerSC::SantraDoneE() {
    // The online client peer hears it from the master client.
    if (OnlineClient()) return;
    if (networkPlayer)
        networkPlayer->RPC_SantraDone();
    else
        SantraDoneRPC();
}

void CharacterManagerSC::SantraDoneRPC() {
    santra = false;
    santraStill = false;
    if (animator) animator->SetBool(Config::animatorSantraDone, true);
}

// The lock and the collider change stay out of CornerE because GoalRPC calls that part alone on
// the client peer.
void CharacterManagerSC::Corner() {
    CornerE();
    if (colider) colider->SetTrigger(true);
    bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::CornerE() {
    corner = true;
    // CornerDone subtracts this time from ballCornerDeactivateTime. A walk of a quarter of that
    // time adds the other three quarters to cornerStartDelay; a walk longer than all of it adds 0,
    // never a negative amount.
    cornerTime = 0.f;
    SetMovementAnimator(0.f);
    if (animator) {
        animator->SetBool(Config::animatorCornerDone, false);
        animator->SetTrigger(Config::animatorCorner);
    }
}

void CharacterManagerSC::CornerDone() {
    CornerDoneE();
    if (colider) colider->SetTrigger(false);
    if (BallController* ball = GlobalVariables::ballController.Get()) {
        // The ball out of play belongs to nobody, whoever picked it up on the way.
        if (CharacterManagerSC* holder = ball->owner) holder->LetGoOfTheBall();
        // The quicker the walk, the longer the wait, so the restart keeps its rhythm.
        float wait =
            Config::cornerStartDelay + std::clamp(Config::ballCornerDeactivateTime - cornerTime,
                                                  0.f, Config::ballCornerDeactivateTime);
        // Without a corner position the character's own place serves; either way the point is
        // raised by 1.
        Vec3 at = cornerPos ? cornerPos->Position() +
                                  cornerPos->Forward() * Config::ballCornerActivateOffset
                            : Mover().Position();
        ball->DeactivateBall(wait, at + Vec3(0.f, 1.f, 0.f));
    }
    Unlock();
}

// Acts only for the current owner. Unlike LooseBall it gives no push, no fall and no grab ban.
void CharacterManagerSC::LetGoOfTheBall() {
    BallController* ball = GlobalVariables::ballController.Get();
    if (!ball || ball->owner != this) return;
    ReleaseBallE();
    DeactivateHoldingBall();
    ball->owner = nullptr;
    ball->grabbed = false;
    ball->GetTransform().SetParent(nullptr, true);
}

void CharacterManagerSC::CornerDoneE() {
    if (networkPlayer)
        networkPlayer->RPC_CornerDone();
    else
        CornerDoneRPC();
}

void CharacterManagerSC::CornerDoneRPC() {
    corner = false;
    if (animator) animator->SetBool(Config::animatorCornerDone, true);
}

}  // namespace hr
