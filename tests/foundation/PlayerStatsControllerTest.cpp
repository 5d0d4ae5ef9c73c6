/*
 * Sends shots, goals, dunks, steals and power-ups over the bus to a PlayerStatsController and
 * reads the two records it fills, one for the player and one for the opponent. The records are
 * global and outlive a match, so the controller has to exist and have had a frame before the first
 * event is raised.
 */
#include <gtest/gtest.h>

#include "foundation/PlayerStatsController.h"
#include "support/BusFixture.h"

namespace hr {
namespace {

class PlayerStatsControllerTest : public test::BusFixture {};

TEST_F(PlayerStatsControllerTest, CountsEachSideFromTheBus) {
    GlobalVariables::playerStats.score = 40;  // left over from an earlier match
    auto& stats = engine.GetScene().CreateObject("Stats").AddComponent<PlayerStatsController>();
    Frames(1);  // records are made before the first frame
    EXPECT_EQ(GlobalVariables::playerStats.score, 0);

    struct Case {
        bool player;
        int point;
    } shots[] = {{true, 2}, {true, 3}, {true, 5}, {false, 3}, {true, 4}, {false, 0}, {true, -2}};
    for (auto s : shots) bus().OnPtsShoot.Raise(s.player, s.point);
    bus().OnGoal.Raise(3, {}, true);
    // Worth 7, which matches no score counter, so the opponent's sum stays 0.
    bus().OnGoal.Raise(7, {}, false);
    bus().OnDunk.Raise({}, false);
    bus().OnStealBall.Raise(true);
    bus().OnPowerUpUse.Raise(PowerUpType::ice, false);
    bus().OnPowerUpUse.Raise(PowerUpType::cola, false);

    const PlayerStats& p = GlobalVariables::playerStats;
    const PlayerStats& n = GlobalVariables::npcStats;
    EXPECT_EQ(p.twoPtsShootCount, 1);
    EXPECT_EQ(p.threePtsShootCount, 1);
    EXPECT_EQ(p.fivePtsShootCount, 1);
    EXPECT_EQ(n.threePtsShootCount, 1);
    EXPECT_EQ(n.twoPtsShootCount + n.fivePtsShootCount, 0);  // other values count nothing
    EXPECT_EQ(p.threePtsScoreCount, 1);
    EXPECT_EQ(n.twoPtsScoreCount + n.threePtsScoreCount + n.fivePtsScoreCount, 0);
    EXPECT_EQ(n.slamDunkCount, 1);
    EXPECT_EQ(p.stealCount, 1);
    EXPECT_EQ(n.powerUpUses, (std::vector<PowerUpType>{PowerUpType::ice, PowerUpType::cola}));

    // Inactive, it stops counting.
    stats.Object().SetActive(false);
    bus().OnStealBall.Raise(true);
    EXPECT_EQ(p.stealCount, 1);
}

}  // namespace
}  // namespace hr
