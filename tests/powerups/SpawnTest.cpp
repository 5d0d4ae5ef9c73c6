/*
 * Checks the life of a lying power-up: when it comes, where, how long it stays, who can take it
 * and what clears it early. Most tests let the spawn timer run by stepping the scene and compare
 * the journal's time stamps with the configured waits; others lay or spawn one directly. Play has
 * to be running for the timer to work, so the global timeOut and gameOver flags steer several
 * tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/PlayerStatsController.h"
#include "powerups/PowerUpScene.h"

namespace hr::test {
namespace {

using platform::Vec3;

constexpr float kFrame = 0.02f;  // the fixture's frames are one physics step each

TEST(PowerUpSpawn, FirstCheckComesOneAndAHalfSecondsAfterPlayStarts) {
    PowerUpScene p;
    GlobalVariables::timeOut = true;  // the ball is not in play yet
    // 100 steps are 2 s, longer than the wait of 1.5 s, so a timer that ran during the stop would
    // have shown itself.
    p.s.Steps(100);
    EXPECT_FALSE(p.powerUps->startSpawning);
    EXPECT_TRUE(p.j.spawns.empty());

    GlobalVariables::timeOut = false;
    p.s.Steps(1);
    ASSERT_TRUE(p.powerUps->startSpawning);
    float start = p.Now();
    ASSERT_TRUE(p.s.StepUntil([&] { return !p.j.spawns.empty(); }, 200));
    // The tolerance of two frames, 0.04 s, covers the step in which the start and the spawn are
    // noticed.
    EXPECT_NEAR(p.j.spawnTimes[0] - start, Config::powerUpSpawnTime, 2 * kFrame);

    // Shown where it lies, with its sound and particle, and the type it is.
    PowerUpType lying = p.powerUps->currentSpawnedPowerUp;
    EXPECT_EQ(p.j.spawns[0].second, lying);
    // The index ind names the chosen set-up and has to agree with the announced type.
    EXPECT_EQ(lying, p.powerUps->powerUpSetups[p.powerUps->ind].powerUpType);
    EXPECT_TRUE(p.Shown(lying)->ActiveSelf());
    EXPECT_TRUE(p.j.Played(23));
    ASSERT_FALSE(p.j.shown.empty());
    EXPECT_EQ(p.j.shown.back().first, ParticleEffects::PowerUpSpawn);
    EXPECT_EQ(p.j.shown.back().second, p.j.spawns[0].first);
}

TEST(PowerUpSpawn, OnlyPointsClearOfBothCharactersAreChosen) {
    struct Case {
        Vec3 player, npc;
        std::set<int> free;
    } cases[] = {
        {{-2.5f, 0, 2}, {2.5f, 0, 2}, {0, 1}},
        {{-2.5f, 0, -2}, {2.5f, 0, -2}, {4, 5}},
        {{0, 0, -4.25f}, {0, 0, 4.25f}, {2, 3}},
        {{-2.5f, 0, 2}, {2.5f, 0, -2}, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player.x << "," << c.player.z);
        PowerUpScene p;
        ASSERT_EQ(p.powerUps->activeSpawnPoints.size(), 6u);
        p.Put(*p.s.a, c.player);
        p.Put(*p.s.b, c.npc);
        // One step after moving the characters, before the choice is made by direct calls.
        p.s.Steps(1);
        std::set<int> chosen;
        // Thirty draws for two free points: a fair choice would miss one of them with a chance of
        // about 2 in 2^30, and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 30; ++i) {
            p.powerUps->SpawnPowerUp();
            ASSERT_NE(p.powerUps->currentSpawnedPowerUp, PowerUpType::none);
            // The scene does not report the index of the point, so it is found by comparing
            // positions; they match exactly because the power-up is put on the point itself.
            for (int k = 0; k < 6; ++k)
                if (p.powerUps->activeSpawnPoints[k]->Position() == p.powerUps->Position())
                    chosen.insert(k);
            // Cleared each round, so that every draw starts with an empty court.
            p.powerUps->RemoveSpawnedPowerUpE(false);
        }
        EXPECT_EQ(chosen, c.free);  // every free point comes up, no other does
    }
}

TEST(PowerUpSpawn, WithNoFreePointNothingLiesAndTheNextCheckIsAFullWaitAway) {
    PowerUpScene p;
    // A court with two points, each taken by a character.
    auto& points = p.powerUps->activeSpawnPoints;
    // The braces copy both entries before the assignment replaces the list, so reading from points
    // here is sound. Afterwards index 1 is the point that used to be index 3.
    points = {points[2], points[3]};
    p.Put(*p.s.a, {-3, 0, 0.5f});
    p.Put(*p.s.b, {3, 0, 0.5f});
    p.s.Steps(1);
    float last = p.powerUps->_time;
    ASSERT_TRUE(p.s.StepUntil(
        [&] {
            // A check that finds no free point raises no spawn, so the timer falling back to a
            // smaller value is the sign that it took place.
            bool restarted = p.powerUps->_time < last;
            last = p.powerUps->_time;
            return restarted;
        },
        200));
    EXPECT_TRUE(p.j.spawns.empty());
    float check = p.Now();
    p.Put(*p.s.b, {3, 0, -4.5f});  // the point at (3, 0, 0) comes free
    ASSERT_TRUE(p.s.StepUntil([&] { return !p.j.spawns.empty(); }, 200));
    EXPECT_NEAR(p.j.spawnTimes[0] - check, Config::powerUpSpawnTime, 2 * kFrame);
    EXPECT_EQ(p.powerUps->Position(), points[1]->Position());
}

TEST(PowerUpSpawn, AnUntakenPowerUpGoesFourSecondsAfterItCame) {
    PowerUpScene p;
    ASSERT_TRUE(p.s.StepUntil([&] { return !p.j.spawns.empty(); }, 200));
    PowerUpType lying = p.powerUps->currentSpawnedPowerUp;
    Vec3 at = p.powerUps->Position();
    // Counted before the removal, so that exactly one new particle, the one at the old position,
    // can be asserted.
    size_t shownBefore = p.j.shown.size();
    // Up to 400 steps, 8 s, which leaves room beyond the stay of four seconds.
    ASSERT_TRUE(p.s.StepUntil([&] { return p.j.removes > 0; }, 400));
    EXPECT_NEAR(p.j.removeTimes[0] - p.j.spawnTimes[0], Config::powerUpRemoveTime, 2 * kFrame);
    EXPECT_EQ(p.powerUps->currentSpawnedPowerUp, PowerUpType::none);
    EXPECT_FALSE(p.Shown(lying)->ActiveSelf());
    EXPECT_TRUE(p.j.Played(39));
    ASSERT_EQ(p.j.shown.size(), shownBefore + 1);
    EXPECT_EQ(p.j.shown.back().first, ParticleEffects::PowerUpSpawn);
    EXPECT_EQ(p.j.shown.back().second, at);
    // Then the cycle starts over.
    ASSERT_TRUE(p.s.StepUntil([&] { return p.j.spawns.size() == 2; }, 200));
    EXPECT_NEAR(p.j.spawnTimes[1] - p.j.removeTimes[0], Config::powerUpSpawnTime, 2 * kFrame);
}

TEST(PowerUpSpawn, AStopOfPlayTakesTheLyingPowerUpAwayAtOnce) {
    PowerUpScene p;
    ASSERT_TRUE(p.s.StepUntil([&] { return !p.j.spawns.empty(); }, 200));
    // Just 0.2 s after the spawn, far from the four seconds of a normal stay, so the removal can
    // only come from the stop.
    p.s.Steps(10);
    GlobalVariables::timeOut = true;  // a goal, say
    p.s.Steps(1);
    EXPECT_EQ(p.j.removes, 1);
    EXPECT_EQ(p.powerUps->currentSpawnedPowerUp, PowerUpType::none);
    EXPECT_TRUE(p.j.Played(39));
    // Nothing new while play stays stopped.
    p.s.Steps(200);
    EXPECT_EQ(p.j.spawns.size(), 1u);
}

TEST(PowerUpSpawn, NothingEverLiesOnThePracticeCourt) {
    PowerUpScene p({.court = true, .opponent = false});
    EXPECT_FALSE(p.powerUps->spawnSystemActive);
    // 600 steps are 12 s, eight times the spawn wait.
    p.s.Steps(600);
    EXPECT_TRUE(p.j.spawns.empty());
    for (const PowerUpSetup& s : p.powerUps->powerUpSetups)
        EXPECT_FALSE(s.powerUpObect->ActiveSelf());
    EXPECT_FALSE(p.rocket->Object().ActiveSelf());
}

TEST(PowerUpPickUp, EitherSideTakesItByStandingOnIt) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "npc");
        PowerUpScene p;
        // Needed for the statistics checks below, which expect each use to be counted for its
        // side.
        p.s.engine.GetScene().CreateObject("Stats").AddComponent<PlayerStatsController>();
        CharacterManagerSC& taker = player ? *p.s.a : *p.s.b;
        p.Lay(PowerUpType::cola);
        // Taken after Lay(), so the particle of the spawn itself is not mistaken for a removal.
        size_t shown = p.j.shown.size();
        p.StepOn(taker);
        p.s.Steps(1);
        EXPECT_EQ(p.powerUps->currentSpawnedPowerUp, PowerUpType::none);
        EXPECT_FALSE(p.Shown(PowerUpType::cola)->ActiveSelf());
        EXPECT_EQ(p.powerUps->currentUsedPowerUpType, PowerUpType::cola);
        EXPECT_EQ(p.powerUps->currentPowerUpUser, &taker);
        // The flag in the use event is true for the player's side and false for the opponent's.
        EXPECT_EQ(p.j.uses,
                  (std::vector<std::pair<PowerUpType, bool>>{{PowerUpType::cola, player}}));
        // The statistics count the use for the taker's side.
        const PlayerStats& mine = player ? GlobalVariables::playerStats : GlobalVariables::npcStats;
        const PlayerStats& theirs =
            player ? GlobalVariables::npcStats : GlobalVariables::playerStats;
        EXPECT_EQ(mine.powerUpUses, std::vector<PowerUpType>{PowerUpType::cola});
        EXPECT_TRUE(theirs.powerUpUses.empty());
        // A pick-up is no removal: no vanishing puff, sound or removal event.
        EXPECT_EQ(p.j.removes, 0);
        EXPECT_FALSE(p.j.Played(39));
        for (size_t i = shown; i < p.j.shown.size(); ++i)
            EXPECT_NE(p.j.shown[i].first, ParticleEffects::PowerUpSpawn);
    }
}

TEST(PowerUpPickUp, TheBallOrABodyBesideItTakesNothing) {
    PowerUpScene p;
    p.powerUps->spawnSystemActive = false;
    p.Lay(PowerUpType::ice);
    Vec3 at = p.powerUps->Position();
    // The ball lies right inside the pick-up volume, yet it must not count as a taker.
    p.s.PlaceBall(at + Vec3(0, 0.4f, 0));
    // The body and hands reach the volume; the zone sensor at the feet does not.
    p.Put(*p.s.a, at + Vec3(1.3f, 0, 0));
    // Thirty steps, 0.6 s, give repeated contact the time to trigger, while a real taker needs
    // just one.
    p.s.Steps(30);
    EXPECT_EQ(p.powerUps->currentSpawnedPowerUp, PowerUpType::ice);
    EXPECT_TRUE(p.j.uses.empty());
    EXPECT_FALSE(p.s.b->freeze);
}

TEST(PowerUpMatchEnd, TheWhistleClearsTheCourtAndEndsTheEffectForGood) {
    PowerUpScene p;
    p.Take(*p.s.a, PowerUpType::cola);
    // Cola is now in use while ice lies on the court, so the whistle has both an effect and a
    // lying power-up to end.
    p.Lay(PowerUpType::ice, 3);  // as if one lay there too
    GlobalVariables::gameOver = true;
    // The checks up to the next steps run right after this call, so the handlers must do all the
    // clearing within it.
    bus().OnGameOver.Raise(true, false);
    EXPECT_EQ(p.j.removes, 1);  // shown going, as for any removal that is no pick-up
    EXPECT_EQ(p.powerUps->currentSpawnedPowerUp, PowerUpType::none);
    EXPECT_EQ(p.powerUps->currentUsedPowerUpType, PowerUpType::none);
    EXPECT_FALSE(p.s.a->colaSpeed);
    EXPECT_EQ(p.j.stopped, 1);
    // 8 s is more than five spawn waits, long enough to show that the cycle does not start again.
    p.s.Steps(400);
    EXPECT_EQ(p.j.spawns.size(), 2u);  // the two laid by hand
}

}  // namespace
}  // namespace hr::test
