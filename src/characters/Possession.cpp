/*
 * Passes the ball between the court, a character's hand and the floor, and settles steals. Two
 * objects stand for the ball, a free one and a held one; ActivateHoldingBall and
 * DeactivateHoldingBall switch one on as the other goes off. Several actions come in layers: the
 * plain method decides, its E method goes through networkPlayer when there is one, and otherwise
 * the RPC method runs directly. A steal attempt enters at TryingToStealBall_M and ends in
 * StealBall, CantStealBall or nothing. A loss needs the free ball back in place before FreeBall
 * pushes it.
 */
#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterRules.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Random.h"

namespace hr {

using platform::Vec3;

namespace {
BallController* Ball() {
    return GlobalVariables::ballController.Get();
}

platform::SceneObject* HeldBall() {
    return GlobalVariables::holdingBall.Get();
}
}  // namespace

void CharacterManagerSC::GrabBall() {
    BallController* ball = Ball();
    if (!ball || CantGrabTheBall()) return;
    // A lightning ball is not picked up: the strike replaces the grab, so Grabbed and the owner
    // change below are skipped.
    if (BallIsLightning()) {
        // Online the strike reaches both peers: Lighting here, its visible part there.
        if (networkPlayer)
            networkPlayer->RPC_Lighting();
        else
            Lighting();
        return;
    }
    ball->Grabbed(this);
    if (ballHolder) ball->GetTransform().SetParent(ballHolder, true);
    GrabBallE();
}

void CharacterManagerSC::GrabBallE() {
    if (networkPlayer)
        networkPlayer->RPC_GrabBall();
    else
        GrabBallRPC();
}

// The held ball is placed before the swap, while the free ball's position is still the one to
// start from. The owner is set before OnGrabBall, so listeners already find this character holding
// the ball.
void CharacterManagerSC::GrabBallRPC() {
    SetHoldingBallParentGrab();
    ActivateHoldingBall();
    if (animator) animator->SetFloat(Config::animatorBall, 1.f);
    if (ballBounceAnimator) ballBounceAnimator->SetBool(Config::animatorHasBall, true);
    if (BallController* ball = Ball()) ball->owner = this;
    bus().OnGrabBall.Raise(player);
}

bool CharacterManagerSC::CantGrabTheBall() const {
    // A scorer done celebrating waits for the opponent's corner walk; the ball is not in play.
    return cantGrab || shooting || Busy() || santraOpponentCornerWait || BallIsDeactive() ||
           GameIsOver();
}

// Cancelling first makes the ban run from the latest call. With calls at 0 and 0.6, the first
// timer would otherwise lift the ban at 1.0 instead of 1.6.
void CharacterManagerSC::CantGrab() {
    cantGrab = true;
    CancelCall("CancelCantGrab");
    CallLater("CancelCantGrab", 1.f);
}

// Reached through the name string in CantGrab, so a rename must change both. The steal attempt
// ends together with the ban.
void CharacterManagerSC::CancelCantGrab() {
    cantGrab = false;
    tryToStealBall = false;
}

void CharacterManagerSC::TryToStealBallE() {
    if (networkPlayer)
        networkPlayer->RPC_TryToStealBalll();
    else
        TryToStealBallRPC();
}

void CharacterManagerSC::TryToStealBallRPC() {
    if (animator) animator->SetTrigger(Config::animatorStealBall);
}

// The ban comes before the null checks, so an attempt costs the thief its grab even when nothing
// comes of it. The two chances go in as functions, so each is rolled only if DecideSteal calls it:
// the first uses the thief's value, the second the opponent's.
void CharacterManagerSC::TryingToStealBall_M() {
    CantGrab();
    LookAtBall();
    CharacterManagerSC* holder = oppCharacterManagerSC;
    BallController* ball = Ball();
    if (!holder || !ball) return;
    const StealAttempt attempt{.holderDunking = holder->dunking,
                               .holderMoving = holder->IsMoving(),
                               .holderShooting = ball->owner && holder->shooting,
                               .thiefSpeed = speed,
                               .ballDistance = DistanceToBall()};
    switch (DecideSteal(
        attempt, [this] { return CantStealBallPercentage(); },
        [holder] { return holder->LooseBallPercentage(); })) {
        case StealOutcome::steal:
            StealBall();
            break;
        case StealOutcome::fail:
            CantStealBall();
            break;
        case StealOutcome::none:
            break;
    }
}

// The thief does not become the owner here; the ball is knocked loose for either to pick up. The
// owner is read before StealBallE, so the loss falls on whoever held the ball on entry.
void CharacterManagerSC::StealBall() {
    BallController* ball = Ball();
    if (!ball || BallIsFree() || IHaveBall()) return;
    CharacterManagerSC* holder = ball->owner;
    StealBallE();
    holder->LooseBall();
}

void CharacterManagerSC::StealBallE() {
    if (networkPlayer)
        networkPlayer->RPC_StealBall();
    else
        StealBallRPC();
}

void CharacterManagerSC::StealBallRPC() {
    // On the direct path this puts the free ball at the hand before the holder's LooseBall
    // measures its push from there.
    DeactivateHoldingBall();
    SetMovementAnimator(0.f);
    bus().OnStealBall.Raise(player);
    // The master client's holder plays the loss from its own LooseBall.
    if (!OnlineMaster() && oppCharacterManagerSC) oppCharacterManagerSC->LooseBallE();
}

void CharacterManagerSC::CantStealBall() {
    CantStealBallE();
    Fall(0.75f);
}

void CharacterManagerSC::CantStealBallE() {
    if (networkPlayer)
        networkPlayer->RPC_CantStealBalll();
    else
        CantStealBallRPC();
}

void CharacterManagerSC::CantStealBallRPC() {
    SetMovementAnimator(0.f);
    if (animator) animator->SetTrigger(Config::animatorCantStealBall);
    bus().OnCantStealBall.Raise(player);
}

// ReleaseBall comes before FreeBall so the loser is already banned from grabbing when the ball
// comes free beside it.
void CharacterManagerSC::LooseBall() {
    LooseBallE();
    ReleaseBall();
    FreeBall();
    Fall(-0.75f);
}

void CharacterManagerSC::LooseBallE() {
    ReleaseBallE();
    if (animator) animator->SetTrigger(Config::animatorLooseBall);
}

// A positive direction lies ahead, a negative one behind. From (2, 0, 3) with Forward (0, 0, 1),
// the failed thief's 0.75 gives (2, 0, 3.75) and the robbed holder's -0.75 gives (2, 0, 2.25).
void CharacterManagerSC::Fall(float direction) {
    fall = true;
    fallPosition = Mover().Position() + Mover().Forward() * direction;
    bus().OnLockControls.Raise(this);
}

// The push runs from the body toward the free ball and is all but level. It reads the free ball's
// own position, so a ball still in the hand must go through DeactivateHoldingBall first.
void CharacterManagerSC::FreeBall() {
    BallController* ball = Ball();
    if (!ball) return;
    ball->FreeBall();
    Vec3 b = ball->GetTransform().Position();
    Vec3 c = GetTransform().Position();
    // Not normalised: a ball farther from the body flies off harder.
    ball->ForceMe({b.x - c.x, 0.001f, b.z - c.z}, Config::stealBallForce);
}

// Changes only the character's state; the ball itself is let go by FreeBall.
void CharacterManagerSC::ReleaseBall() {
    CantGrab();
    shootingStart = false;
    shooting = false;
}

void CharacterManagerSC::ActivateHoldingBall() {
    platform::SceneObject* held = HeldBall();
    if (!held || held->ActiveSelf()) return;
    SetBallTraileEffetTransformParent(&held->GetTransform());
    held->SetActive(true);
    if (BallController* ball = Ball()) ball->Object().SetActive(false);
}

// Does nothing unless the held ball is showing, so repeated calls along one path cannot move a
// ball already in play. The free ball is placed before it is switched on, and its owner is left
// unchanged.
void CharacterManagerSC::DeactivateHoldingBall() {
    platform::SceneObject* held = HeldBall();
    if (!held || !held->ActiveSelf()) return;
    BallController* ball = Ball();
    if (ball) SetBallTraileEffetTransformParent(&ball->GetTransform());
    held->SetActive(false);
    if (!ball) return;
    ball->GetTransform().SetPosition(held->GetTransform().Position());
    ball->Object().SetActive(true);
}

void CharacterManagerSC::SetHoldingBallParentGrab() {
    platform::SceneObject* held = HeldBall();
    BallController* ball = Ball();
    if (!held || !ballHolder) return;
    held->GetTransform().SetParent(ballHolder, true);
    // It glides from where the ball was into the hand.
    if (ball) held->GetTransform().SetPosition(ball->GetTransform().Position());
}

void CharacterManagerSC::SetBallTraileEffetTransformParent(platform::Transform* parent) {
    BallController* ball = Ball();
    if (!ball || !ball->trailEffect || !parent) return;
    ball->trailEffect->SetParent(parent, false);
    // Resetting position and scale seats the trail at the new parent's origin, whatever offset it
    // had under the old one.
    ball->trailEffect->SetLocalPosition(Vec3(0.f));
    ball->trailEffect->SetLocalScale(Vec3(1.f));
}

// A larger cantStealBallPercentage makes true more likely; at 0 it is never true.
bool CharacterManagerSC::CantStealBallPercentage() const {
    return platform::Random::Range(0, 100) < cantStealBallPercentage;
}

bool CharacterManagerSC::LooseBallPercentage() const {
    return platform::Random::Range(0, 100) < looseBallPercentage;
}

}  // namespace hr
