/*
 * Follows the rocket from the moment it is taken to its end, with the opponent as target. The
 * rocket may hit only once its turn rate rs has reached kArmedTurnRate, so the tests cover a hit
 * after arming, an overlap before it and a target that can't be affected. In all of them the
 * rocket flies by stepping the match, and StepUntil bounds the wait to six seconds.
 */
#include <gtest/gtest.h>

#include "powerups/PowerUpScene.h"

namespace hr::test {
namespace {

using platform::Vec3;

constexpr float kFrame = 0.02f;
constexpr int kSecond = 50;  // steps

TEST(Rocket, ClimbsFromThePowerUpThenHomesOntoTheOpponentAndBlowsUp) {
    PowerUpScene p;
    CharacterManagerSC& me = *p.s.a;
    CharacterManagerSC& other = *p.s.b;
    // The opponent gets the ball first so that the blast has something to knock loose.
    p.Hold(other);
    p.Take(me, PowerUpType::rocket);
    platform::Transform& r = p.rocket->GetTransform();
    EXPECT_TRUE(p.rocket->Object().ActiveSelf());
    EXPECT_EQ(p.rocket->target, &other);
    // The launch is reported with the target's mover, the explosion further down with its
    // particleTrailHolder, so the two expectations name different transforms.
    EXPECT_EQ(p.j.launches, std::vector<platform::Transform*>{other.mover});
    // It leaves a metre above the spot, nose up.
    EXPECT_NEAR(glm::distance(r.Position(), p.powerUps->Position() + Vec3(0, 1, 0)), 0.f, 0.3f);
    // For a direction of length one, 0.95 upwards means that the nose is within about 18 degrees
    // of vertical.
    EXPECT_GT(r.Forward().y, 0.95f);

    float closest = 1e9f;
    float rsAtBlast = 0.f;
    ASSERT_TRUE(p.s.StepUntil(
        [&] {
            // The condition runs as the match is stepped, so it also keeps the nearest distance
            // for the failure message and the turn rate seen at the step of the blast.
            closest = std::min(closest, glm::distance(r.Position(), other.mover->Position()));
            rsAtBlast = p.rocket->rs;
            return other.explode;
        },
        6 * kSecond))
        << "closest " << closest;
    EXPECT_GE(rsAtBlast, RocketLaunchController::kArmedTurnRate);
    EXPECT_TRUE(p.rocket->exploded);
    EXPECT_FALSE(p.rocket->Object().ActiveSelf());
    EXPECT_EQ(p.s.ball->owner, nullptr);  // the blast knocks the ball loose
    EXPECT_EQ(p.j.explosions, std::vector<platform::Transform*>{other.particleTrailHolder});
    EXPECT_TRUE(p.j.Showed(ParticleEffects::rocketPowerUpExplosion));
    EXPECT_TRUE(p.j.Played(33));
    EXPECT_EQ(p.powerUps->currentUsedPowerUpType, PowerUpType::none);
    EXPECT_EQ(p.j.stopped, 1);
    EXPECT_FALSE(me.explode);

    // The next power-up is three seconds away, not one and a half.
    float blast = p.Now();
    // Counted after the blast, so that only a power-up laid from now on ends the wait.
    size_t before = p.j.spawns.size();
    ASSERT_TRUE(p.s.StepUntil([&] { return p.j.spawns.size() > before; }, 5 * kSecond));
    EXPECT_NEAR(p.j.spawnTimes.back() - blast, 2 * Config::powerUpSpawnTime, 2 * kFrame);
}

TEST(Rocket, PassesThroughItsTargetUntilItCanTurnHard) {
    PowerUpScene p;
    CharacterManagerSC& other = *p.s.b;
    p.Take(*p.s.a, PowerUpType::rocket);
    // The target steps right under the rocket as it leaves.
    p.Put(other, p.powerUps->Position() + Vec3(0.3f, 0, 0));
    auto* sensor = other.pointTrigger->Get<platform::SphereCollider>();
    auto* reach = p.rocket->Get<platform::SphereCollider>();
    p.s.Steps(1);
    // The overlap has to be real, or the missing explosion a few steps later would prove nothing
    // about arming.
    EXPECT_LT(glm::distance(reach->WorldCenter(), sensor->WorldCenter()),
              reach->Radius() + sensor->Radius())
        << "the two volumes overlap";
    p.s.Steps(5);
    EXPECT_LT(p.rocket->rs, RocketLaunchController::kArmedTurnRate);
    EXPECT_FALSE(other.explode);
    EXPECT_TRUE(p.rocket->Object().ActiveSelf());
    // Armed, it comes round again and gets it.
    ASSERT_TRUE(p.s.StepUntil([&] { return other.explode; }, 6 * kSecond));
}

TEST(Rocket, AnImmuneTargetEndsThePowerUpAndTheRocket) {
    PowerUpScene p;
    CharacterManagerSC& other = *p.s.b;
    p.Take(*p.s.a, PowerUpType::rocket);
    GlobalVariables::gameOver = true;  // nobody takes an effect after the whistle
    // Waits for the rocket to vanish, because the target's explode flag is expected to stay false
    // and would never end the wait.
    ASSERT_TRUE(p.s.StepUntil([&] { return !p.rocket->Object().ActiveSelf(); }, 6 * kSecond));
    EXPECT_FALSE(other.explode);
    EXPECT_TRUE(p.rocket->exploded);
    EXPECT_EQ(p.powerUps->currentUsedPowerUpType, PowerUpType::none);
    EXPECT_TRUE(p.j.explosions.empty());
    EXPECT_EQ(p.j.stopped, 1);
}

}  // namespace
}  // namespace hr::test
