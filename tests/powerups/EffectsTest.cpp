/*
 * Each power-up is taken by one of the two characters in a full match scene, which is then stepped
 * until the effect ends. Take starts the effect, and the character and ball flags show its state.
 * The journal p.j shows what was reported: sounds, trails, ends, scores and spawns. Each case
 * builds its own PowerUpScene, because the journal counts and the current power-up type carry on
 * from whatever ran before. Timed effects are measured with StepsInForce, while the ball effects
 * are ended by a real shot from ShootAtMyHoop.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/HoopController.h"
#include "powerups/PowerUpScene.h"

namespace hr::test {
namespace {

using platform::Vec3;

// Turns a count of steps into seconds. It has to agree with kSecond, since 50 steps of 0.02 s make
// one second, and with the time one call of Steps(1) advances.
constexpr float kFrame = 0.02f;
constexpr int kSecond = 50;  // steps

// How long a power-up stays in force, in steps, and that its end ran.
int StepsInForce(PowerUpScene& p, int limit) {
    // The limit keeps an effect that fails to end from hanging the test. With 10 * kSecond the
    // loop gives up at 500 steps, which reads as 10 s and fails the duration check that follows.
    int n = 0;
    while (p.powerUps->currentUsedPowerUpType != PowerUpType::none && n < limit) {
        p.s.Steps(1);
        ++n;
    }
    return n;
}

TEST(PowerUpEffect, ColaSpeedsTheTakerUpForSixSeconds) {
    PowerUpScene p;
    p.Take(*p.s.a, PowerUpType::cola);
    EXPECT_TRUE(p.s.a->colaSpeed);
    // The flag is expected straight from Take, but the speed is read only after a step has run
    // with that flag set.
    p.s.Steps(1);
    EXPECT_EQ(p.s.a->speed, Config::colaSpeed);
    EXPECT_EQ(p.s.b->speed, Config::speed);
    ASSERT_FALSE(p.j.trails.empty());
    EXPECT_EQ(p.j.trails.back().first, ParticleEffects::ColaPowerUpTrail);
    EXPECT_EQ(p.j.trails.back().second, p.s.a->particleTrailHolder);

    // One step has already passed, so the count comes out 0.02 s short of the full time. The
    // tolerance of two frames, 0.04 s, covers that and the rounding to whole steps.
    int steps = StepsInForce(p, 10 * kSecond);
    EXPECT_NEAR(steps * kFrame, Config::powerUpColaEndTime, 2 * kFrame);
    EXPECT_FALSE(p.s.a->colaSpeed);
    EXPECT_EQ(p.s.a->speed, Config::speed);
    EXPECT_EQ(p.j.stopped, 1);
    // Comparing the whole list also proves that the trail was ended once and that no other trail
    // was ended.
    EXPECT_EQ(p.j.trailEnds, std::vector<ParticleEffects>{ParticleEffects::ColaPowerUpTrail});
    EXPECT_EQ(p.powerUps->currentPowerUpUser, nullptr);
}

TEST(PowerUpEffect, IceFreezesTheOpponentAndKnocksTheBallLoose) {
    // The ball must be without an owner in both runs. In the first the freeze has to take it from
    // the opponent, in the second it must simply stay loose.
    for (bool opponentHolds : {true, false}) {
        SCOPED_TRACE(opponentHolds ? "opponent holds the ball" : "ball loose");
        PowerUpScene p;
        CharacterManagerSC& me = *p.s.a;
        CharacterManagerSC& other = *p.s.b;
        if (opponentHolds) p.Hold(other);
        p.Take(me, PowerUpType::ice);
        EXPECT_TRUE(other.freeze);
        EXPECT_FALSE(me.freeze);
        EXPECT_EQ(p.s.ball->owner, nullptr);
        ASSERT_FALSE(p.j.trails.empty());
        EXPECT_EQ(p.j.trails.back(),
                  std::make_pair(ParticleEffects::iceBox, other.particleTrailHolder));

        int steps = StepsInForce(p, 10 * kSecond);
        EXPECT_NEAR(steps * kFrame, Config::powerUpIceEndTime, 2 * kFrame);
        EXPECT_FALSE(other.freeze);
        EXPECT_EQ(other.colider->Radius(), 0.95f);
        // The ice box is expected in ends, whereas the cola trail was expected in trailEnds. The
        // two lists stand for different ways to finish an effect, so they can't be swapped.
        EXPECT_EQ(p.j.ends, std::vector<ParticleEffects>{ParticleEffects::iceBox});
        EXPECT_TRUE(p.j.Showed(ParticleEffects::icePowerUpEnd));
        EXPECT_TRUE(p.j.Played(26));
    }
}

// A shot by me from in front of my hoop, through the real flight and score trigger.
void ShootAtMyHoop(PowerUpScene& p, CharacterManagerSC& me) {
    Vec3 hoop = me.myHoopController->GetTransform().Position();
    // The opponent goes to the other half of the court. With a hoop at z = 7 it stands at z = -4.9
    // and the shooter at z = 2.5, more than 7 m apart.
    p.Put(*me.oppCharacterManagerSC, {hoop.x, 0.f, -hoop.z * 0.7f});  // out of stealing reach
    p.Put(me, {hoop.x, 0.f, hoop.z - 4.5f});
    p.s.Steps(2);  // the zone sensor reports the value
    // Set after the steps, so that nothing they do to the heading carries over into the shot.
    me.mover->SetRotation(platform::IdentityQuat());
    p.Hold(me);
    me.shooting = true;
    me.Shoot_M();
}

TEST(PowerUpEffect, AFireBallMakesTheNextShotPerfectAndItsGoalEndsIt) {
    PowerUpScene p;
    p.AddEffects();
    CharacterManagerSC& me = *p.s.a;
    // With every percentage at zero, a perfect shot can come only from the fire ball and not from
    // the character's own skill.
    me.twoPointPercentage = me.threePointPercentage = me.fivePointPercentage = 0;
    p.Take(me, PowerUpType::fireBall);
    EXPECT_TRUE(p.s.ball->fireBall);
    // ShootAtMyHoop reads the hoop through this pointer, so the test has to stop here if it is
    // null.
    ASSERT_NE(me.myHoopController, nullptr);
    ShootAtMyHoop(p, me);
    Vec3 score = me.myHoopController->trigger->Position();
    // The landing point is compared before any step of flight, so this checks the aim chosen by
    // Shoot_M and not where the ball happens to end up.
    EXPECT_NEAR(glm::distance(p.s.ball->endPos, score + Config::perfectShotAccuracy), 0.f, 1e-5f);
    float shot = p.Now();
    ASSERT_TRUE(p.s.StepUntil([&] { return !p.j.scores.empty(); }, 4 * kSecond));
    EXPECT_TRUE(p.j.scoreFlags[0][2]);  // shown as a perfect shot
    EXPECT_FALSE(p.s.ball->fireBall);   // the goal ended it, well before its 8 s
    EXPECT_EQ(p.powerUps->currentUsedPowerUpType, PowerUpType::none);
    EXPECT_LT(p.Now() - shot, Config::powerUpFireballEndTime);
}

TEST(PowerUpEffect, AGoldenBallDoublesTheGoalAndEndsWithIt) {
    PowerUpScene p;
    p.AddEffects();
    CharacterManagerSC& me = *p.s.a;
    // Full percentages leave the goal no room for chance, which matters because the power-up's end
    // is expected to come from that goal.
    me.twoPointPercentage = me.threePointPercentage = me.fivePointPercentage = 100;
    p.Take(me, PowerUpType::goldenBall);
    EXPECT_TRUE(p.s.ball->goldenBall);
    ShootAtMyHoop(p, me);
    // Read before the flight, so the expectation rests on the value of the shot as it was taken.
    // From a two-point spot both numbers in the score entry, and the player's total, must be 4.
    int value = me.shootPoint;
    ASSERT_TRUE(p.s.StepUntil([&] { return !p.j.scores.empty(); }, 4 * kSecond));
    EXPECT_EQ(p.j.scores[0], (std::array<int, 2>{2 * value, 2 * value}));
    EXPECT_TRUE(p.j.scoreFlags[0][1]);
    EXPECT_EQ(GlobalVariables::playerStats.score, 2 * value);
    EXPECT_FALSE(p.s.ball->goldenBall);
    EXPECT_EQ(p.j.stopped, 1);
}

TEST(PowerUpEffect, LightningStrikesTheHolderAndThenWhoeverTakesTheBall) {
    struct Case {
        const char* name;
        bool takerHolds;
    } cases[] = {{"the opponent holds the ball", false}, {"the taker holds it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerUpScene p;
        CharacterManagerSC& me = *p.s.a;
        CharacterManagerSC& holder = c.takerHolds ? me : *p.s.b;
        // The second to touch the ball is whichever character was not holding it, so in both cases
        // each of the two is struck exactly once.
        CharacterManagerSC& next = c.takerHolds ? *p.s.b : me;
        p.Hold(holder);
        p.Take(me, PowerUpType::lighting);
        EXPECT_TRUE(holder.lighting);
        EXPECT_EQ(p.s.ball->owner, nullptr);
        EXPECT_TRUE(p.s.ball->lightingBall);
        ASSERT_EQ(p.s.journal.strikes.size(), 1u);
        EXPECT_EQ(p.s.journal.strikes[0], holder.particleTrailHolder);
        EXPECT_TRUE(p.j.Showed(ParticleEffects::lightingPowerUpStrike));
        EXPECT_TRUE(p.j.Played(29));

        // The charged ball strikes the next one to take it, and stays loose.
        p.s.PlaceBall(MatchScene::InFrontOf(next));
        next.GrabBall();
        EXPECT_TRUE(next.lighting);
        EXPECT_EQ(p.s.ball->owner, nullptr);
        EXPECT_EQ(p.s.journal.strikes.size(), 2u);
        // The second strike must not end the power-up. The charge lasts until its time runs out,
        // which the step count below measures.
        EXPECT_EQ(p.powerUps->currentUsedPowerUpType, PowerUpType::lighting);

        int steps = StepsInForce(p, 5 * kSecond);
        EXPECT_NEAR(steps * kFrame, Config::powerUpLightingEndTime, 2 * kFrame);
        EXPECT_FALSE(p.s.ball->lightingBall);
    }
}

TEST(PowerUpEffect, AnImmuneOpponentEndsThePowerUpAtOnce) {
    struct Case {
        const char* name;
        PowerUpType type;
        bool opponentHolds;
    } cases[] = {
        {"ice", PowerUpType::ice, false},
        {"lightning on the holder", PowerUpType::lighting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerUpScene p;
        CharacterManagerSC& other = *p.s.b;
        if (c.opponentHolds) p.Hold(other);
        other.dunking = true;  // immune while it dunks
        p.Take(*p.s.a, c.type);
        // Immunity is lifted as soon as Take returns, so the decision to refuse the effect must
        // have been made inside that call.
        other.dunking = false;
        EXPECT_FALSE(other.freeze);
        EXPECT_FALSE(other.lighting);
        EXPECT_EQ(p.powerUps->currentUsedPowerUpType, PowerUpType::none);
        EXPECT_FALSE(p.s.ball->lightingBall);
        // The end ran inside the start; the use still counts, after it.
        EXPECT_EQ(p.j.order, (std::vector<std::string>{"spawn", "stopped", "use"}));
        // No trail is left hanging on the immune character or the ball.
        for (auto& [effect, on] : p.j.trails) {
            EXPECT_NE(effect, ParticleEffects::iceBox);
            EXPECT_NE(effect, ParticleEffects::lightingPowerUpTrail);
        }
        // The delayed end finds nothing to end.
        p.s.Steps(5 * kSecond);
        // The count is still one after 250 steps, so a delayed end that fires later must not
        // report a second stop.
        EXPECT_EQ(p.j.stopped, 1);
    }
}

TEST(PowerUpEffect, EveryEndReportsItselfAndRestartsTheSpawnTimer) {
    PowerUpScene p;
    p.Take(*p.s.a, PowerUpType::cola);
    // Three seconds is twice the spawn time, so a spawn timer that kept running during the effect
    // would have laid another power-up by now.
    p.s.Steps(3 * kSecond);
    EXPECT_EQ(p.j.spawns.size(), 1u) << "nothing is laid while an effect is in force";
    p.powerUps->StopPowerUpUse(0.f);
    p.powerUps->StopPowerUpUse(0.f);  // a second request is harmless
    EXPECT_EQ(p.j.stopped, 1);
    // No step runs between the stop requests and this reading, so the spawn delay is measured from
    // the very moment of the end.
    float ended = p.Now();
    ASSERT_TRUE(p.s.StepUntil([&] { return p.j.spawns.size() == 2; }, 4 * kSecond));
    EXPECT_NEAR(p.j.spawnTimes[1] - ended, Config::powerUpSpawnTime, 2 * kFrame);
}

TEST(PowerUpEffect, OnPowerUpUseComesAfterTheStepsOfEveryType) {
    const PowerUpType types[] = {PowerUpType::cola,     PowerUpType::ice,
                                 PowerUpType::fireBall, PowerUpType::lighting,
                                 PowerUpType::rocket,   PowerUpType::goldenBall};
    for (PowerUpType t : types) {
        SCOPED_TRACE(static_cast<int>(t));
        PowerUpScene p;
        p.Take(*p.s.b, t);
        // Exactly one use is expected, and its flag is false here, where the second character is
        // the taker.
        ASSERT_EQ(p.j.uses, (std::vector<std::pair<PowerUpType, bool>>{{t, false}}));
        // The zap, 0.1 s after, is the last sound before the use is told.
        ASSERT_FALSE(p.j.sounds.empty());
        EXPECT_EQ(p.j.sounds.back(), std::make_pair(31, 0.1f));
        // The use is reported while the effect is still in force. Only when an immune opponent
        // cuts it short does the stop come first.
        EXPECT_EQ(p.powerUps->currentUsedPowerUpType, t);
    }
}

}  // namespace
}  // namespace hr::test
