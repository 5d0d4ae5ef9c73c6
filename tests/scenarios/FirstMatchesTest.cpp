#include <gtest/gtest.h>

#include <cstdio>

#include "ai/Autopilot.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/GlobalVariables.h"
#include "game/MatchRunner.h"
#include "platform/core/SceneObject.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

// A new player's first matches, each run from a fresh settings folder, so from level 0.
class FirstMatches : public test::OnShippedAssets<> {};

struct Newcomer {
    const char* who;
    int skill;
    float reaction;  // seconds between the autopilot's looks at the court; 0: its skill's
    int matches;     // a run's, from the first
    int minWins;     // over all runs
    bool sinks;      // some run loses its way below level 0
};

// The autopilot looks again only after its reaction time, so the slow one runs to where the
// ball was: it loses most races for a loose ball and most matches at the first level.
void SlowDown(float reaction, Autopilot*& pilot) {
    if (pilot || reaction <= 0.f) return;
    CharacterManagerSC* me = GlobalVariables::playerManager.Get();
    if (!me) return;
    pilot = (me->mover ? &me->mover->Object() : &me->Object())->Get<Autopilot>();
    if (pilot) pilot->reaction = reaction;
}

TEST_F(FirstMatches, AreWinnableAndLosingThemSinksBelowTheFirstLevel) {
    constexpr uint64_t kRuns = 6;
    const Newcomer cases[] = {
        {"the autopilot at skill 10", 10, 0.f, 1, 1, false},
        // Nearly three times slower than the autopilot at skill 0: at the first level alone it
        // wins about one match in twenty.
        {"a slow newcomer", 0, 1.2f, 3, 1, true},
    };
    for (const Newcomer& c : cases) {
        SCOPED_TRACE(c.who);
        int wins = 0, below = 0, winsBelow = 0;
        for (uint64_t run = 1; run <= kRuns; ++run) {
            test::TempDir dir;
            for (int m = 0; m < c.matches; ++m) {
                MatchOptions o;
                o.seed = run * 1000 + static_cast<uint64_t>(m);
                o.skill = c.skill;
                o.dataDir = dir.Path();
                Autopilot* pilot = nullptr;
                o.everyFrame = [&] { SlowDown(c.reaction, pilot); };
                MatchReport r = PlayMatch(o);
                ASSERT_TRUE(r.finished) << "seed " << o.seed;
                if (m == 0) {
                    EXPECT_EQ(r.difficultyStart, 0) << "seed " << o.seed;
                }
                wins += r.playerWin;
                below += r.difficultyStart < 0;
                winsBelow += r.playerWin && r.difficultyStart < 0;
                std::printf("%s, seed %llu: %s\n", c.who, static_cast<unsigned long long>(o.seed),
                            FormatMatch(m + 1, r, false).c_str());
            }
        }
        EXPECT_GE(wins, c.minWins);
        if (c.sinks) {
            EXPECT_GT(below, 0);
            // Below the first level the opponent is soft enough to beat.
            EXPECT_GT(winsBelow, 0);
        }
    }
}

}  // namespace
}  // namespace hr
