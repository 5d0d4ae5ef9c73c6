#include <gtest/gtest.h>

#include <algorithm>

#include "ai/NPCController.h"
#include "foundation/Config.h"
#include "game/GameTypes.h"
#include "game/MatchRunner.h"
#include "platform/assets/Resources.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

// The longest the rules keep the ball out of play in one go: a dunk (about 2 s from the take to
// the landing), then the conceder's walk to its corner (the court's diagonal, 17 m, at the base
// speed of 2.6 m/s), then at most 2 s before the ball comes back.
constexpr float kLongestBallOut = 2.5f + 17.f / 2.6f + 2.f;
// The longest a character may stay locked while play runs (the ball in play, the clock going):
// a knock-down or a shot wind-up lasts under 2.5 s, and a scorer kept in its celebration by the
// close-up camera, at most 1.75 s after the ball is back.
constexpr float kLongestLock = 2.5f;
// The longest a ball in play may lie or roll untaken: both run for it, across at most the
// court's diagonal at the base speed, with a knock-down on the way.
constexpr float kLongestLooseBall = 17.f / 2.6f + 2.5f;
// A power-up holds its victim longer: an ice block for its 3.5 s, and when it froze a holder it
// knocked off the ball, the rest of that fall after the thaw (under 1 s); a lightning strike or a
// rocket blast until the stand-up, under 3 s.
constexpr float kLongestPowerUpLock = Config::powerUpIceEndTime + 1.25f;
// Running play always moves on: someone shoots, dunks, scores or steals within this.
constexpr float kLongestWithoutAction = 20.f;
// The opponent's possession ends in a shot or a dunk: held for its longest, then its next
// decision (at most 0.6 s), the pause before the shot (no level's is over 1.4 s), and the wind-up
// to the release or a dunk from the take to the release (under 2 s).
constexpr float kLongestNpcHold = NPCController::kLongestHold + 0.6f + 1.4f + 2.f;

class WholeMatch : public test::OnShippedAssets<::testing::TestWithParam<uint64_t>> {
protected:
    test::TempDir dir;
};

TEST_P(WholeMatch, EndsOnceWithConsistentScoresAndTheBallAlwaysBack) {
    MatchOptions o;
    o.seed = GetParam();
    o.dataDir = dir.Path();
    for (int match = 0; match < 2; ++match) {  // the second starts from the stored difficulty
        SCOPED_TRACE(match);
        MatchReport r = PlayMatch(o);
        ASSERT_TRUE(r.finished) << "no final whistle by " << r.gameTime << " s";
        EXPECT_EQ(r.gameOvers, 1);
        // 180 s of clock, stopped during restarts.
        EXPECT_GE(r.gameTime, static_cast<float>(Config::playTime));
        EXPECT_LE(r.longestBallOut, kLongestBallOut);
        EXPECT_LE(r.longestLockWhileInPlay, kLongestLock);
        EXPECT_LE(r.longestLooseBall, kLongestLooseBall);
        EXPECT_LE(r.longestPowerUpLock, kLongestPowerUpLock);
        EXPECT_LE(r.longestWithoutAction, kLongestWithoutAction);
        EXPECT_LE(r.longestNpcHold, kLongestNpcHold);
        // A golden ball doubles a score: Credited() counts what it added.
        EXPECT_EQ(r.player.score, r.player.Credited());
        EXPECT_EQ(r.npc.score, r.npc.Credited());
        EXPECT_EQ(r.draw, r.player.score == r.npc.score);
        EXPECT_EQ(r.playerWin, r.player.score > r.npc.score);
        // Both sides play: something is tried and taken.
        EXPECT_GT(r.player.tries[0] + r.player.tries[1] + r.player.tries[2] + r.player.dunks, 0);
        EXPECT_GT(r.npc.tries[0] + r.npc.tries[1] + r.npc.tries[2] + r.npc.dunks, 0);

        // The stored difficulty: the start, moved by the final lead within the match (a
        // quarter of a lead, a third of a deficit), then a tenth of the lead at the end.
        int lead = r.player.score - r.npc.score;
        int lowest = -1, last = 5;  // one level below a new player's, five above
        int inMatch =
            std::clamp(r.difficultyStart + (lead > 0 ? lead / 4 : lead / 3), lowest, last);
        if (lead == 0 || r.player.score + r.npc.score == 0) inMatch = r.difficultyStart;
        EXPECT_EQ(r.difficultyStored, std::clamp(inMatch + lead / 10, lowest, last));
        std::printf(
            "seed %llu: %s  ball out %.2f s, loose %.2f s, locked in play %.2f s (by a power-up "
            "%.2f s), without action %.2f s, opponent's hold %.2f s\n",
            static_cast<unsigned long long>(o.seed), FormatMatch(match + 1, r, false).c_str(),
            r.longestBallOut, r.longestLooseBall, r.longestLockWhileInPlay, r.longestPowerUpLock,
            r.longestWithoutAction, r.longestNpcHold);
    }
}

int Shots(const SideReport& s) {
    return s.tries[0] + s.tries[1] + s.tries[2] + s.dunks;
}

// A player who never touches the phone: the opponent must still attack all match long.
class StandingStill : public WholeMatch {};

TEST_P(StandingStill, OpponentKeepsAttackingAPlayerWhoNeverMoves) {
    MatchOptions o;
    o.seed = GetParam();
    o.dataDir = dir.Path();
    o.standStill = true;
    MatchReport r = PlayMatch(o);
    ASSERT_TRUE(r.finished) << "no final whistle by " << r.gameTime << " s";
    EXPECT_LE(r.longestWithoutAction, kLongestWithoutAction);
    EXPECT_LE(r.longestNpcHold, kLongestNpcHold);
    EXPECT_LE(r.longestLooseBall, kLongestLooseBall);
    EXPECT_EQ(Shots(r.player), 0);
    // Unhindered, it attacks about every ten seconds of play.
    EXPECT_GE(Shots(r.npc), 12);
    EXPECT_GT(r.npc.score, 0);
    EXPECT_EQ(r.npc.score, r.npc.Credited());
    std::printf("seed %llu: %s  without action %.2f s, opponent's hold %.2f s\n",
                static_cast<unsigned long long>(o.seed), FormatMatch(1, r, false).c_str(),
                r.longestWithoutAction, r.longestNpcHold);
}

TEST(WholeMatchRepeat, SameSeedSameMatch) {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    platform::debuglog::SetEcho(false);
    std::string lines[2];
    for (std::string& line : lines) {
        test::TempDir dir;
        MatchOptions o;
        o.seed = 99;
        o.dataDir = dir.Path();
        line = FormatMatch(1, PlayMatch(o), true);
    }
    platform::debuglog::SetEcho(true);
    EXPECT_EQ(lines[0], lines[1]);
}

// What only shows (the crowd's motion, culling, particles) runs in drawn frames and rests in
// headless ones; the match a seed gives must not notice.
TEST(WholeMatchRepeat, SameMatchWhetherDrawnOrNot) {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    platform::debuglog::SetEcho(false);
    std::string lines[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        test::TempDir dir;
        MatchOptions o;
        o.seed = 5;
        o.dataDir = dir.Path();
        if (drawn) o.everyFrame = [] { platform::Engine::Current()->SetDrawn(true); };
        lines[drawn] = FormatMatch(1, PlayMatch(o), true);
    }
    platform::debuglog::SetEcho(true);
    EXPECT_EQ(lines[0], lines[1]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, ::testing::Range<uint64_t>(1, 9));
INSTANTIATE_TEST_SUITE_P(Seeds, StandingStill, ::testing::Range<uint64_t>(1, 13));

}  // namespace
}  // namespace hr
