/*
 * Applies lightning, ice and explosion to a character, and closes the match. Each effect first
 * passes CheckCantTakePowerUpEffect, then drops the ball, sets its own flag and look, and locks
 * the controls. The E and RPC methods hold the part that can be played without the deciding logic.
 * Ice also changes the body's shape and mass until FreezeDone puts them back. GameOver sends a
 * result code, from which GameOverRPC works out whether this character won.
 */
#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Random.h"
#include "platform/physics/RigidBody.h"

namespace hr {

using platform::Vec3;

namespace {
float Draw(Config::pair range) {
    return platform::Random::Range(range.x, range.y);
}

// The body's shape on its feet, and as a block of ice.
constexpr float kBodyRadius = 0.95f;
// Each radius also serves as the height of the centre, so a round shape keeps its lowest point at
// 0: 1.9 - 1.9, just as 0.95 - 0.95.
constexpr float kIceRadius = 1.9f;
constexpr float kBodyMass = 20.f;
// Half the body's mass, so the same impulse gives twice the speed.
constexpr float kIceMass = 10.f;
}  // namespace

// True means refused. This is more than a query: when the effect may land, it also cancels a
// wind-up and a steal attempt, so call it only when the effect is about to start.
bool CharacterManagerSC::CheckCantTakePowerUpEffect() {
    if (!dunking && !santra && !corner && !GameIsOver()) {
        shootingStart = false;
        shooting = false;
        tryToStealBall = false;
        return false;
    }
    // An effect that cannot land ends the power-up at once rather than waiting it out.
    bus().OnStopPowerUpUse.Raise(0.f);
    return true;
}

void CharacterManagerSC::Lighting() {
    if (CheckCantTakePowerUpEffect()) return;
    // LightingE comes first because it returns the free ball to the hand's position, from which
    // FreeBall measures its push. The random push that follows always has an upward part, from 0.5
    // to 2.
    LightingE();
    ReleaseBall();
    FreeBall();
    if (BallController* ball = GlobalVariables::ballController.Get()) {
        using platform::Random;
        float x = Random::Range(-2.f, 2.f);
        float y = Random::Range(0.5f, 2.f);
        float z = Random::Range(-2.f, 2.f);
        ball->ForceMe({x, y, z}, Config::lightingBallForce);
    }
    bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::LightingE() {
    lighting = true;
    DeactivateHoldingBall();
    SetMovementAnimator(0.f);
    ReleaseBallE();
    if (animator) animator->SetTrigger(Config::animatorLighting);
    bus().OnPowerUpLightingStrike.Raise(particleTrailHolder);
}

// The client peer plays only the visible part; the ban, the ball's pushes and the lock belong to
// the deciding side.
void CharacterManagerSC::LightingRPC() {
    if (OnlineClient())
        LightingE();
    else
        Lighting();
}

void CharacterManagerSC::Freeze() {
    if (CheckCantTakePowerUpEffect()) return;
    FreezeE();
    // Ice touches the ball only when this character has it, whereas lightning frees the ball in
    // any case.
    if (IHaveBall()) {
        CantGrab();
        shootingStart = false;
        shooting = false;
        FreeBall();
    }
    if (colider) {
        colider->SetCenter(Vec3(0.f, kIceRadius, 0.f));
        colider->SetRadius(kIceRadius);
    }
    if (rgBody) {
        // It slides on the floor and spins about the vertical, and nothing else.
        rgBody->SetMass(kIceMass);
        rgBody->SetConstraints(platform::kFreezePositionY | platform::kFreezeRotationX |
                               platform::kFreezeRotationZ);
        // The impulses come after the new mass and constraints so that they act on the ice block:
        // an impulse of 10 gives speed 1 at mass 10, but 0.5 at mass 20.
        rgBody->AddImpulse(Mover().Forward() * Draw(Config::freezeForce));
        rgBody->AddTorqueImpulse(Vec3(0.f, Draw(Config::freezeAngularForce), 0.f));
    }
    bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::FreezeE() {
    freeze = true;
    DeactivateHoldingBall();
    if (animator) animator->speed = 0.f;  // caught in its pose
    ReleaseBallE();
}

// Writes back the body constants, not values saved at the freeze, so any other shape or mass set
// beforehand is lost.
void CharacterManagerSC::FreezeDone() {
    FreezeDoneE();
    if (colider) {
        colider->SetCenter(Vec3(0.f, kBodyRadius, 0.f));
        colider->SetRadius(kBodyRadius);
    }
    if (rgBody) {
        rgBody->SetMass(kBodyMass);
        // Clears the leftover slide and spin, which would otherwise carry on after the thaw.
        rgBody->SetVelocity(Vec3(0.f));
        rgBody->SetAngularVelocity(Vec3(0.f));
        rgBody->SetConstraints(platform::kFreezePositionY | platform::kFreezeRotation);
    }
    Unlock();
}

void CharacterManagerSC::FreezeDoneE() {
    freeze = false;
    if (animator) animator->speed = 1.f;
}

// The ban and the freeing of the ball come before ExplodeE, so the held ball has to be swapped out
// here first.
void CharacterManagerSC::Explode() {
    if (CheckCantTakePowerUpEffect()) return;
    CantGrab();
    shootingStart = false;
    shooting = false;
    if (IHaveBall()) {
        DeactivateHoldingBall();
        FreeBall();
    }
    ExplodeE();
    bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::ExplodeE() {
    if (networkPlayer)
        networkPlayer->RPC_Explode();
    else
        ExplodeRPC();
}

void CharacterManagerSC::ExplodeRPC() {
    // Does nothing where Explode has already made the swap; it matters when only this part is run.
    DeactivateHoldingBall();
    explode = true;
    SetMovementAnimator(0.f);
    ReleaseBallE();
    if (animator) animator->SetTrigger(Config::animatorExplode);
    bus().OnPowerUpExplode.Raise(particleTrailHolder);
}

void CharacterManagerSC::GameOver(bool playerWin, bool draw) {
    // Set before the client's early return, so a ball that drops in late is refused by Goal on
    // either peer.
    matchEnded_ = true;
    if (OnlineClient()) return;  // the master client's result follows
    if (rgBody) rgBody->SetConstraints(platform::kFreezeAll);
    // A shot still in the air is left to finish its flight.
    if (!BallInAir() && IHaveBall()) {
        DeactivateHoldingBall();
        CantGrab();
        shootingStart = false;
        shooting = false;
        FreeBall();
    }
    // The answer is ignored; the call is made for its effects, which either clear the action flags
    // or stop the power-up.
    CheckCantTakePowerUpEffect();
    SetGameOverPos();
    // Codes: 1 the player won, 0 a draw, 2 the player lost. A win takes precedence if both
    // arguments are true.
    GameOverE(playerWin ? 1 : draw ? 0 : 2);
    bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::GameOverE(int result) {
    if (networkPlayer)
        networkPlayer->RPC_GameOver(result);
    else
        GameOverRPC(result);
}

void CharacterManagerSC::GameOverRPC(int result) {
    DeactivateHoldingBall();
    SetMovementAnimator(0.f);
    ReleaseBallE();
    // Repeated from GameOver because the client peer returned there before reaching it.
    SetGameOverPos();
    bool client = OnlineClient();
    if (client) {
        // The master client's whistle, a draw's too: the client's own clock only counted down.
        matchEnded_ = true;
        GlobalVariables::SetGameOver(true);
        if (BallController* ball = GlobalVariables::ballController.Get()) ball->ballInAir = false;
        GlobalVariables::timer = 0.f;
    }
    if (result != 1 && result != 2) return;  // a draw: no one celebrates
    // The result is told from the deciding side; on the client peer its own side is "player".
    bool won = (result == 1) == (player != client);
    // With result 1, a character whose player is true wins on the deciding side (true == true) but
    // loses on the client peer (true == false). Result 2 reverses both.
    if (won)
        WinE();
    else
        LooseE();
}

void CharacterManagerSC::SetGameOverPos() {
    // Switched off even when there is no end position to move to.
    if (inertia) inertia->SetEnabled(false);
    if (!endMatchPos) return;
    Mover().SetPosition(endMatchPos->Position());
    Mover().SetRotation(endMatchPos->Rotation());
}

namespace {
// The variant and the win flag are set before the trigger, so they are in place when the animation
// is chosen.
void EndAnimation(platform::Animator* animator, bool win) {
    if (!animator) return;
    animator->SetFloat(Config::animatorWinLooseID,
                       static_cast<float>(platform::Random::Range(0, 2)));
    animator->SetBool(Config::animatorWin, win);
    animator->SetTrigger(Config::animatorGameOver);
}
}  // namespace

void CharacterManagerSC::WinE() {
    EndAnimation(animator, true);
}

void CharacterManagerSC::LooseE() {
    EndAnimation(animator, false);
}

}  // namespace hr
