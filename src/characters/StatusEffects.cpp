#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Random.h"

namespace hr {

namespace {
bool HasBus() {
    return EventManagerController::_instance.Get() != nullptr;
}
}  // namespace

bool CharacterManagerSC::CheckCantTakePowerUpEffect() {
    if (!dunking && !santra && !corner && !GameIsOver()) {
        shootingStart = false;
        shooting = false;
        tryToStealBall = false;
        return false;
    }
    // An effect that cannot land ends the power-up at once rather than waiting it out.
    if (HasBus()) bus().OnStopPowerUpUse.Raise(0.f);
    return true;
}

void CharacterManagerSC::Lighting() {
    if (CheckCantTakePowerUpEffect()) return;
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
    if (HasBus()) bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::LightingE() {
    lighting = true;
    DeactivateHoldingBall();
    SetMovementAnimator(0.f);
    ReleaseBallE();
    if (animator) animator->SetTrigger(Config::animatorLighting);
    if (HasBus()) bus().OnPowerUpLightingStrike.Raise(particleTrailHolder);
}

}  // namespace hr
