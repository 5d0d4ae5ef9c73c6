/*
 * Carries out the effect of a power-up from start to end. PowerUpUse notes the type and its user,
 * sets a flag on or calls the character or ball concerned, and for the timed types queues
 * StopPowerUpUseDelay. StopPowerUpUse works from those two noted fields to undo the change, then
 * clears them and sets the spawn clock, so they must stay untouched while an effect runs.
 * LightingStrike and Explode show the later hits, and Explode also ends the rocket's effect.
 */
#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "powerups/PowerUps.h"
#include "powerups/RocketLaunchController.h"

namespace hr {

using platform::Transform;
using platform::Vec3;

namespace {
// Has to match the name PowerUps::OnCreate registers, as CallLater and CancelCall go by it.
constexpr const char* kDelayedEnd = "StopPowerUpUseDelay";

void Show(ParticleEffects effect, Vec3 at) {
    bus().OnParticleShow.Raise(effect, at);
}

// A null transform gives no trail, so callers need not check for one.
void Trail(ParticleEffects effect, Transform* on) {
    if (on) bus().OnParticleTrail.Raise(effect, on);
}

Transform* TrailHolder(CharacterManagerSC* c) {
    if (!c) return nullptr;
    return c->particleTrailHolder ? c->particleTrailHolder : &c->GetTransform();
}

// Null gives the world origin, so a burst still has a place when its character or ball is missing.
Vec3 At(const Transform* t) {
    return t ? t->Position() : Vec3(0.f);
}

BallController* Ball() {
    return GlobalVariables::ballController.Get();
}

// Where the ball is seen: its trail point rides on the held ball while someone holds it.
Transform* BallSeen() {
    BallController* ball = Ball();
    if (!ball) return nullptr;
    return ball->trailEffect ? ball->trailEffect : &ball->GetTransform();
}
}  // namespace

// PickPowerUpE passes the taker and whoever holds the ball at that moment, or null for nobody. The
// two fields are set before the switch because a character may call for the end while the effect
// starts, and StopPowerUpUse does nothing while the type is none.
void PowerUps::PowerUpUse(PowerUpType powerUpType, CharacterManagerSC* characterManager,
                          CharacterManagerSC* ballOwner) {
    if (!characterManager || powerUpType == PowerUpType::none) return;
    currentUsedPowerUpType = powerUpType;
    currentPowerUpUser = characterManager;
    // An end still queued from an earlier effect would cut this one short.
    CancelCall(kDelayedEnd);
    CharacterManagerSC* opponent = characterManager->oppCharacterManagerSC;
    Vec3 taker = At(TrailHolder(characterManager));
    BallController* ball = Ball();
    // An immune character ends the effect while it starts; the rest of the start still runs,
    // but a trail that no end would take off again is left out.
    auto refused = [&] { return currentUsedPowerUpType != powerUpType; };

    switch (powerUpType) {
        case PowerUpType::cola:
            // StopPowerUpUse clears this flag again and also puts speed back to Config::speed.
            characterManager->colaSpeed = true;
            CallLater(kDelayedEnd, Config::powerUpColaEndTime);
            Show(ParticleEffects::ColaPowerUpPickUp, taker);
            Trail(ParticleEffects::ColaPowerUpTrail, TrailHolder(characterManager));
            PlaySfx(Sfx::Cola);
            break;
        case PowerUpType::ice:
            if (opponent) opponent->Freeze();
            // Queued even if Freeze has already ended the effect: the late call then finds no
            // effect and returns, or the next PowerUpUse cancels it first.
            CallLater(kDelayedEnd, Config::powerUpIceEndTime);
            Show(ParticleEffects::icePowerUpPickUp, taker);
            if (!refused()) Trail(ParticleEffects::iceBox, TrailHolder(opponent));
            PlaySfx(Sfx::Ice);
            PlaySfx(Sfx::CrowdWow, 0.2f);
            bus().OnAudienceHappy.Raise();
            bus().OnCamShake.Raise(0.2f, 0.25f);
            break;
        case PowerUpType::fireBall:
            if (ball) ball->fireBall = true;
            CallLater(kDelayedEnd, Config::powerUpFireballEndTime);
            Show(ParticleEffects::fireBallPowerUpPickUp, taker);
            Trail(ParticleEffects::fireBallPowerUpTrail, ball ? ball->trailEffect : nullptr);
            PlaySfx(Sfx::Fireball);
            break;
        case PowerUpType::lighting:
            if (ball) ball->lightingBall = true;
            if (ballOwner) {
                // The client peer shows the strike; the master client's decides the ball.
                if (Online() && !isServer)
                    ballOwner->LightingE();
                else
                    ballOwner->Lighting();
            }
            CallLater(kDelayedEnd, Config::powerUpLightingEndTime);
            Show(ParticleEffects::lightingPowerUpPickUp, taker);
            if (!refused())
                Trail(ParticleEffects::lightingPowerUpTrail, ball ? ball->trailEffect : nullptr);
            PlaySfx(Sfx::LightningCharge);
            break;
        // No end is queued for the rocket: its effect lasts until Explode or another call of
        // StopPowerUpUse.
        case PowerUpType::rocket:
            if (RocketLaunchController* rocket = rocketLaunchController) {
                rocket->target = opponent;
                // Straight up from where the power-up lay.
                rocket->GetTransform().SetPositionAndRotation(
                    Position() + Vec3(0.f, 1.f, 0.f), platform::EulerDegrees({-90.f, 0.f, 0.f}));
                rocket->ResetValues();
                rocket->Object().SetActive(true);
            }
            if (opponent)
                bus().OnRocketLaunch.Raise(opponent->mover ? opponent->mover
                                                           : &opponent->GetTransform());
            Show(ParticleEffects::rocketPowerUpPickUp, taker);
            PlaySfx(Sfx::RocketLaunch);
            break;
        case PowerUpType::goldenBall:
            if (ball) ball->goldenBall = true;
            CallLater(kDelayedEnd, Config::powerUpGoldenballEndTime);
            Show(ParticleEffects::goldenBallPowerUpPickUp, taker);
            Trail(ParticleEffects::goldenBallPowerUpTrail, ball ? ball->trailEffect : nullptr);
            PlaySfx(Sfx::GoldenBall);
            break;
        case PowerUpType::none:
            break;
    }

    // Ice has cheered in its own case already; lighting and rocket get their cheer from
    // LightingStrike and Explode, when those run.
    if (powerUpType == PowerUpType::cola || powerUpType == PowerUpType::fireBall ||
        powerUpType == PowerUpType::goldenBall) {
        PlaySfx(Sfx::CrowdWow, 0.2f);
        bus().OnAudienceHappy.Raise();
    }
    if (powerUpType != PowerUpType::ice) bus().OnCamShake.Raise(0.1f, 0.25f);
    PlaySfx(Sfx::PowerUpZap, 0.1f);
    // The flag tells listeners whether the player's character took it. A refused effect is
    // announced too, after its stop event.
    bus().OnPowerUpUse.Raise(powerUpType, characterManager == GlobalVariables::playerManager.Get());
}

void PowerUps::StopPowerUpUseDelay() {
    StopPowerUpUse(0.f);
}

// Undoes the effect by its type, whether the time ran out, the rocket hit, the match ended or
// OnStopPowerUpUse was raised. With no effect in force it returns before touching anything, _time
// included, so a second call changes nothing.
void PowerUps::StopPowerUpUse(float t) {
    if (currentUsedPowerUpType == PowerUpType::none) return;
    CancelCall(kDelayedEnd);
    PowerUpType type = currentUsedPowerUpType;
    CharacterManagerSC* user = currentPowerUpUser;
    CharacterManagerSC* opponent = user ? user->oppCharacterManagerSC : nullptr;
    BallController* ball = Ball();

    switch (type) {
        case PowerUpType::cola:
            if (user) {
                user->colaSpeed = false;
                user->speed = Config::speed;
            }
            bus().OnParticleTrailEnd.Raise(ParticleEffects::ColaPowerUpTrail);
            Show(ParticleEffects::PowerUpSpawn, At(TrailHolder(user)));
            PlaySfx(Sfx::PowerUpEnds);
            break;
        case PowerUpType::ice:
            if (opponent) opponent->FreezeDone();
            bus().OnParticleEnd.Raise(ParticleEffects::iceBox);
            Show(ParticleEffects::icePowerUpEnd, At(TrailHolder(opponent)));
            PlaySfx(Sfx::IceBreaks);
            break;
        case PowerUpType::fireBall:
            if (ball) ball->fireBall = false;
            bus().OnParticleTrailEnd.Raise(ParticleEffects::fireBallPowerUpTrail);
            Show(ParticleEffects::PowerUpSpawn, At(BallSeen()));
            PlaySfx(Sfx::PowerUpEnds);
            break;
        case PowerUpType::lighting:
            if (ball) ball->lightingBall = false;
            bus().OnParticleTrailEnd.Raise(ParticleEffects::lightingPowerUpTrail);
            break;
        case PowerUpType::rocket:
            // Coming from Explode the rocket is hidden already; its transform still gives the
            // place for the burst.
            if (rocketLaunchController) rocketLaunchController->Object().SetActive(false);
            Show(ParticleEffects::PowerUpSpawn,
                 rocketLaunchController ? rocketLaunchController->GetTransform().Position()
                                        : Position());
            PlaySfx(Sfx::PowerUpEnds);
            break;
        case PowerUpType::goldenBall:
            if (ball) ball->goldenBall = false;
            bus().OnParticleTrailEnd.Raise(ParticleEffects::goldenBallPowerUpTrail);
            Show(ParticleEffects::PowerUpSpawn, At(BallSeen()));
            PlaySfx(Sfx::PowerUpEnds);
            break;
        case PowerUpType::none:
            break;
    }

    // Cleared before the event goes out, so its listeners find no effect in force.
    currentPowerUpUser = nullptr;
    currentUsedPowerUpType = PowerUpType::none;
    // OnFrame counts _time up to Config::powerUpSpawnTime, so a negative value lengthens the wait:
    // from -1.5 up to 1.5 takes 3 s.
    _time = t;
    bus().OnStopPowerUpStopped.Raise();
}

// Shows the hit only: lightingBall and the noted effect stay until the queued end or another stop.
void PowerUps::LightingStrike(Transform* t) {
    Show(ParticleEffects::lightingPowerUpStrike, At(t));
    Trail(ParticleEffects::lightingPowerUpTrailPlayer, t);
    PlaySfx(Sfx::LightningStrike);
    PlaySfx(Sfx::Thunder);
    PlaySfx(Sfx::CrowdWow, 0.1f);
    bus().OnAudienceHappy.Raise();
    bus().OnCamShake.Raise(0.5f, 0.5f);
}

// The rocket is hidden first, then the burst and trail go to t. The noted effect ends last, which
// adds the rocket's closing burst and sound.
void PowerUps::Explode(Transform* t) {
    if (rocketLaunchController) rocketLaunchController->Object().SetActive(false);
    Show(ParticleEffects::rocketPowerUpExplosion, At(t));
    Trail(ParticleEffects::rocketPowerUpTrail, t);
    PlaySfx(Sfx::BigWhoosh, 0.1f);
    PlaySfx(Sfx::Explosion);
    PlaySfx(Sfx::Debris, 0.2f);
    PlaySfx(Sfx::Rumble, 0.6f);
    PlaySfx(Sfx::CrowdWow, 0.1f);
    bus().OnAudienceHappy.Raise();
    bus().OnCamShake.Raise(0.8f, 0.75f);
    // The next power-up comes 3 s after the blast rather than 1.5 s.
    StopPowerUpUse(-Config::powerUpSpawnTime);
}

}  // namespace hr
