/*
 * Listens to match events on the bus and answers each with sounds and further bus events for
 * particles, camera, audience and power-ups, so it never touches those systems directly. Whether
 * an opponent exists decides if the match-only sounds and cheers are added. Two counters make sure
 * the celebration close-up and the dunk slow motion, both chosen at random, do not stay away too
 * long. One instance is kept; it owns the music sources, whose choice is made in Setup and changed
 * at game over.
 */
#include "presentation/Effects.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "foundation/ShotZones.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace hr {

using platform::Vec3;

namespace {
// Without a ball, effects meant for it appear at the origin.
Vec3 BallAt() {
    BallController* ball = GlobalVariables::ballController.Get();
    return ball ? ball->GetTransform().Position() : Vec3(0.f);
}

platform::Transform* BallTransform() {
    BallController* ball = GlobalVariables::ballController.Get();
    return ball ? &ball->GetTransform() : nullptr;
}
}  // namespace

// The opponent's manager is the only sign of a match, so the answer is looked up on each call and
// can change between scenes.
bool Effects::InMatch() {
    return GlobalVariables::npcManager.Get() != nullptr;
}

void Effects::OnCreate() {
    if (instance_ && instance_.Get() != this) {
        Object().SetActive(false);  // its music must not start even for a frame
        GetScene().Destroy(Object());
        // Leaving here keeps the duplicate from claiming the instance or raising the pitch of its
        // own sources.
        return;
    }
    instance_ = this;
    // This multiplies the pitch already set on each source, so a second call on the same object
    // would raise it again.
    RaisePitch();
}

void Effects::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the instance that stays.
    if (instance_.Get() == this) instance_ = nullptr;
}

void Effects::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnShootStart, this, &Effects::ShootStart);
    subscriptions.Add(e.OnGoal, this, &Effects::Goal);
    subscriptions.Add(e.OnDunkStart, this, &Effects::DunkStart);
    subscriptions.Add(e.OnDunktoGround, this, &Effects::DunktoGround);
    subscriptions.Add(e.OnDunk, this, &Effects::Dunk);
    subscriptions.Add(e.OnDunkDone, this, &Effects::DunkDone);
    subscriptions.Add(e.OnStealBall, this, &Effects::StealBall);
    subscriptions.Add(e.OnCantStealBall, this, &Effects::CantStealBall);
    subscriptions.Add(e.OnBallActive, this, &Effects::BallActive);
    subscriptions.Add(e.OnBallDeactive, this, &Effects::BallDeactive);
    subscriptions.Add(e.OnBallShootTrail, this, &Effects::BallShootTrail);
    subscriptions.Add(e.OnBallShootTrailEnd, this, &Effects::BallShootTrailEnd);
    subscriptions.Add(e.OnBallHitToGround, this, &Effects::BallHitToGround);
    subscriptions.Add(e.OnBallHitToBackBoard, this, &Effects::BallHitToBackBoard);
    subscriptions.Add(e.OnBallHitToHoop, this, &Effects::BallHitToHoop);
    subscriptions.Add(e.OnBallHitToNet, this, &Effects::BallHitToNet);
    subscriptions.Add(e.OnSantra, this, &Effects::Santra);
    subscriptions.Add(e.OnPlayerHitToGround, this, &Effects::PlayerHitToGround);
    subscriptions.Add(e.OnFootStep, this, &Effects::FootStep);
    subscriptions.Add(e.OnSqueaky, this, &Effects::Squeaky);
    subscriptions.Add(e.OnGameOver, this, &Effects::GameOver);
}

void Effects::Setup() {
    Music(InMatch());
}

void Effects::ShootStart() {
    PlaySfx(Sfx::Whoosh, 0.1f);
    PlaySfx(Sfx::CrowdOoh, 0.2f);
    PlaySfx(Sfx::ShotRelease);
}

void Effects::BallShootTrail() {
    // The trail gets the ball's transform rather than a position, so it has something to follow;
    // it is null when there is no ball. BallShootTrailEnd names the same effect to end it.
    bus().OnParticleTrail.Raise(ParticleEffects::ballAir, BallTransform());
}

void Effects::BallShootTrailEnd() {
    bus().OnParticleTrailEnd.Raise(ParticleEffects::ballAir);
}

void Effects::BallActive() {
    PlaySfx(Sfx::Whoosh);
    PlaySfx(Sfx::BallAppears);
    bus().OnParticleShow.Raise(ParticleEffects::ballActivate, BallAt());
}

void Effects::BallDeactive() {
    bus().OnParticleShow.Raise(ParticleEffects::ballDeActivate, BallAt());
}

void Effects::BallHitToGround(Vec3 pos) {
    PlaySfx(Sfx::BallBounce);
    bus().OnParticleShow.Raise(ParticleEffects::ballGroundHit, pos);
}

void Effects::BallHitToBackBoard(Vec3 pos) {
    PlaySfx(Sfx::Backboard);
    bus().OnParticleShow.Raise(ParticleEffects::hoopHit, pos);
    bus().OnCamShake.Raise(0.1f, 0.5f);
}

void Effects::BallHitToHoop(Vec3 pos) {
    PlaySfx(Sfx::RimClank);
    bus().OnParticleShow.Raise(ParticleEffects::hoopHit, pos);
    bus().OnCamShake.Raise(0.1f, 0.5f);
}

void Effects::BallHitToNet() {
    PlaySfx(Sfx::NetSwish);
}

void Effects::StealBall(bool) {
    PlaySfx(Sfx::CrowdCheer, 0.3f);
    PlaySfx(Sfx::Steal);
    PlaySfx(Sfx::StealHit, 0.1f);
    bus().OnParticleShow.Raise(ParticleEffects::stealBall, BallAt());
    bus().OnAudienceHappy.Raise();
    bus().OnCamShake.Raise(0.1f, 0.5f);
    bus().OnCamStealBallEffect.Raise();
}

void Effects::CantStealBall(bool) {
    PlaySfx(Sfx::Swipe);
    PlaySfx(Sfx::StealMissed, 0.1f);
}

void Effects::PlayerHitToGround(Vec3 pos) {
    bus().OnParticleShow.Raise(ParticleEffects::playerHitGround, pos);
}

void Effects::FootStep() {
    // The upper bound is exclusive, so about one footstep in twelve squeaks.
    if (platform::ShowRandom::Range(0, 12) == 0) Squeaky();
}

void Effects::Squeaky() {
    PlaySfx(Sfx::ShoeSqueak);
}

// Without an opponent a goal still shows particles, shakes and moves the camera, but the score
// sounds and the audience stay quiet.
void Effects::Goal(int point, Vec3 pos, bool player) {
    bool match = InMatch();
    if (match) {
        PlaySfx(Sfx::ScoreChime);
        PlaySfx(Sfx::Whistle, 0.3f);
        PlaySfx(Sfx::CrowdErupts, 0.9f);
        PlaySfx(Sfx::Horn, 0.4f);
    }
    const ShotZone* zone = FindShotZone(point);
    // A point value with no matching zone falls back to the three-point effect, so every goal
    // shows something.
    bus().OnParticleShow.Raise(zone ? zone->particle : ParticleEffects::point3, pos);
    if (match) bus().OnAudienceHappy.Raise();
    bus().OnCamShake.Raise(0.2f, 0.5f);
    // Height is dropped, so the goal look aims at the floor below pos.
    bus().OnCamGoalEffect.Raise(Vec3(pos.x, 0.f, pos.z), player);
    bus().OnStopPowerUpUse.Raise(0.f);
}

void Effects::DunkStart(platform::Transform* ball, bool player, bool leftDunk) {
    PlaySfx(Sfx::BigWhoosh);
    PlaySfx(Sfx::CrowdOoh, 0.5f);
    bus().OnParticleTrail.Raise(ParticleEffects::slamDunkTrail, ball);
    // The opponent's dunk gets sound and trail only; the dunk camera and the slow motion belong to
    // the player's.
    if (!player) return;
    bus().OnCamDunkEffect.Raise(leftDunk);
    SlowMotionRule();
}

void Effects::Dunk(Vec3 pos, bool player) {
    bool match = InMatch();
    if (match) {
        PlaySfx(Sfx::Whistle);
        PlaySfx(Sfx::ScoreChime, 0.2f);
        PlaySfx(Sfx::DunkRoar, 0.5f);
    }
    PlaySfx(Sfx::DunkSlam);
    PlaySfx(Sfx::NetSwish, 0.1f);
    bus().OnParticleShow.Raise(ParticleEffects::dunk, pos);
    // Ends the trail that DunkStart began, matched by effect.
    bus().OnParticleTrailEnd.Raise(ParticleEffects::slamDunkTrail);
    if (match) bus().OnAudienceHappy.Raise();
    bus().OnCamShake.Raise(0.3f, 0.5f);
    bus().OnCamGoalEffect.Raise(Vec3(pos.x, 0.f, pos.z), !player);
}

void Effects::DunktoGround(bool player) {
    PlaySfx(Sfx::RimClank);
    PlaySfx(Sfx::CrowdOoh, 0.1f);
    PlaySfx(Sfx::Landing, 0.3f);
    // Only the player's dunk started the dunk camera, so only the player's landing stops it.
    if (player) bus().OnCamStopDunkEffect.Raise();
    bus().OnStopPowerUpUse.Raise(0.f);
}

void Effects::DunkDone() {
    if (!InMatch()) return;
    PlaySfx(Sfx::CrowdErupts);
    PlaySfx(Sfx::CrowdCheer);
    bus().OnAudienceHappy.Raise();
}

// Decides whether a restart gets a close-up. Every refusal adds one to the counter, and once it
// passes the limit the next call is forced: with a limit of 3, four refusals in a row make the
// fifth call certain. Showing one sets the count back to 0.
void Effects::Santra(float delay, bool player, bool dunk) {
    bool forced = notShowingSantraCamEffect > Config::santraCamEffectNotShowTime;
    // A further coin for the player's celebration of a dunk; nothing sends one yet.
    if (player && dunk && !forced && platform::ShowRandom::Range(0, 2) != 1) {
        ++notShowingSantraCamEffect;
        return;
    }
    // Unless forced, the chance is one in santraCamEffectRandomness, since the upper bound is
    // exclusive.
    int b = platform::ShowRandom::Range(0, Config::santraCamEffectRandomness);
    if (forced || b == 0) {
        notShowingSantraCamEffect = 0;
        bus().OnCamSantraEffect.Raise(player, delay, Config::santraCamEffectStopTime);
    } else {
        ++notShowingSantraCamEffect;
    }
}

void Effects::GameOver(bool, bool) {
    // Only the game music gives way to the menu music: the crowd cheers on to the end screen.
    if (gameMusic) gameMusic->Object().SetActive(false);
    if (menuMusic) menuMusic->Object().SetActive(true);
    // Raised directly, without the draw in Santra, so the final close-up is certain. It always
    // uses the player's cameras, because the result arguments are ignored.
    bus().OnCamSantraEffect.Raise(true, 0.f, Config::santraCamEffectGameOverStopTime);
}

// Works like the close-up draw: a random hit or too many misses in a row starts the slow motion
// and clears the count, and any other call adds a miss.
void Effects::SlowMotionRule() {
    int r = platform::ShowRandom::Range(0, Config::dunkSlowMotionRandomness);
    if (notShowingDunkSlowMotionEffect > Config::dunkSlowotionEffectNotShowTime || r == 0) {
        notShowingDunkSlowMotionEffect = 0;
        StartRoutine(SlowMotion(Config::dunkSlowMotionDelayTime, Config::dunlSlowMotionTime));
    } else {
        ++notShowingDunkSlowMotionEffect;
    }
}

platform::Routine Effects::SlowMotion(float delay, float duration) {
    // Real-time waits: the slow motion must not stretch itself.
    co_await WaitRealtime(delay);
    platform::Time& time = GetEngine().GetTime();
    // Ten additions of 0.1 in float come to slightly more than 1, so the loop runs ten times, from
    // t = 0 to about 0.9, and its waits add up to duration.
    for (float t = 0.f; t <= 1.f; t += 0.1f) {
        float cut = timeChangeCurve ? timeChangeCurve->Evaluate(t) : 0.f;
        // The curve gives how much speed to take away: with a normal scale of 1, a value of 0.6
        // leaves 0.4. Without a curve the speed does not change.
        time.SetTimeScale(Config::timeScale - cut);
        co_await WaitRealtime(duration / 10.f);
    }
    // The last sample may still hold time back, so the normal scale is set explicitly at the end.
    time.SetTimeScale(Config::timeScale);
}

void EffectsController::OnFirstFrame() {
    // Setup asks whether an opponent exists, so it waits for the first frame, when the scene's
    // objects have been created.
    if (auto* effects = GetScene().Find<Effects>(true)) effects->Setup();
}

}  // namespace hr
