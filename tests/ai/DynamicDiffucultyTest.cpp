/*
 * Exercises the opponent's changing difficulty by raising match events on the bus and reading back
 * the level index, the numbers in force and the stored setting. Levels run from -1 to 5. Two kinds
 * of change are told apart: the score lead moves the index and loads a whole level, while single
 * events nudge individual numbers until the next load. Score totals and the index are globals, so
 * a test sets the totals before raising the score event, and a fresh Difficulty starts from the
 * stored index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "ai/NpcScene.h"
#include "characters/CharacterTalentController.h"
#include "support/TempDir.h"

namespace hr {
namespace {

using test::NpcScene;
using test::NpcSceneOptions;
using test::TempDir;

// The opponent alone with its difficulty, on a settings store of its own.
struct Difficulty : NpcScene {
    // Without stored, the index comes from whatever the folder already holds, which lets a second
    // scene on the same folder play the next match. Tests declare the TempDir first, so the scene
    // is destroyed before it.
    explicit Difficulty(const TempDir& dir, std::optional<int> stored = std::nullopt)
        : NpcScene(NpcSceneOptions{false, dir.Path(), stored}) {}

    // Level numbers are offset by firstLevel: with 1, level -1 is element 0 and level 5 is element
    // 6. at() throws for a level outside the list instead of reading past it.
    const DiffucultyScriptable& Level(int level) const {
        return *dd->diffucultyScriptables.at(level + dd->firstLevel);
    }
    // The fallback -100 lies far outside -1 to 5, so a setting that was not written cannot pass
    // for an expected index.
    int Stored() { return engine.Settings()->GetInt(Config::PP_NPC_Diffuculty, -100); }
    // Takes the new totals, not points to add. They are set before the event because the lead is
    // worked out while it is handled; playerSide separately says who scored, which decides the
    // direction of the nudges.
    void Score(int player, int npcScore, bool playerSide) {
        GlobalVariables::playerStats.score = player;
        GlobalVariables::npcStats.score = npcScore;
        bus().OnScore.Raise(playerSide);
    }
    // Every value the difficulty writes, exactly as the controller and the character hold it.
    struct Values {
        int two, three, five, looseBall, cantSteal;
        float attack, defence, spread, playerDist, positionDist, emergency;
        platform::Vec2 chaseDelay, shootDelay;
        // Exact equality, floats included. It holds for values copied straight from a level;
        // nudged floats go through EXPECT_FLOAT_EQ instead.
        bool operator==(const Values&) const = default;
        // Lets a failed comparison print readable numbers; GoogleTest finds this operator through
        // the argument's type.
        friend std::ostream& operator<<(std::ostream& o, const Values& v) {
            return o << v.two << "/" << v.three << "/" << v.five << " loose " << v.looseBall
                     << " cant " << v.cantSteal << " attack " << v.attack << " defence "
                     << v.defence << " spread " << v.spread << " dists " << v.playerDist << ","
                     << v.positionDist << "," << v.emergency << " delays " << v.chaseDelay.x << "-"
                     << v.chaseDelay.y << ", " << v.shootDelay.x << "-" << v.shootDelay.y;
        }
    };
    // Filled by position, so the order must follow the members of Values. Two neighbours of one
    // type could be swapped without a compile error.
    Values Now() const {
        return {b->twoPointPercentage,
                b->threePointPercentage,
                b->fivePointPercentage,
                b->looseBallPercentage,
                b->cantStealBallPercentage,
                npc->attackNumeratorUpdateTime,
                npc->deffenceNumeratorUpdateTime,
                npc->deffenceRandomDestValue,
                npc->clearShotPlayerDistCheck,
                npc->clearShotPositionDistCheck,
                npc->emergencyShotDistCheck,
                npc->powerUpChaseDelay,
                npc->shootDelay};
    }
    // Must keep the same order as Now, or equal settings would compare as different.
    static Values Of(const DiffucultyScriptable& d) {
        return {d.twoPointPercentage,
                d.threePointPercentage,
                d.fivePointPercentage,
                d.looseBallPercentage,
                d.cantStealBallPercentage,
                d.attackNumeratorUpdateTime,
                d.deffenceNumeratorUpdateTime,
                d.deffenceRandomDestValue,
                d.clearShotPlayerDistCheck,
                d.clearShotPositionDistCheck,
                d.emergencyShotDistCheck,
                d.powerUpChaseDelay,
                d.shootDelay};
    }
};

TEST(DynamicDiffuculty, ShipsLevelsThatDifferAndGrowStronger) {
    TempDir dir;
    Difficulty s(dir);
    // Stops the test here if the list is short, since Level(5) would otherwise throw.
    ASSERT_EQ(s.dd->diffucultyScriptables.size(), 7u);
    EXPECT_EQ(s.dd->firstLevel, 1);  // one level below a new player's
    for (int level = 0; level <= 5; ++level) {
        // A check that compares values against a level would pass for the wrong level otherwise.
        const DiffucultyScriptable &weaker = s.Level(level - 1), &d = s.Level(level);
        // A shorter interval means quicker decisions, so the stronger level has the smaller
        // number. Strict steps between neighbours also make any two levels differ.
        EXPECT_LT(d.attackNumeratorUpdateTime, weaker.attackNumeratorUpdateTime);
        EXPECT_GT(d.twoPointPercentage, weaker.twoPointPercentage);
    }
}

TEST(DynamicDiffuculty, StartsFromTheStoredIndexKeptInsideTheList) {
    struct Case {
        std::optional<int> stored;
        int used;
    } cases[] = {
        {std::nullopt, 0},  // first launch
        {0, 0},
        {3, 3},
        {5, 5},
        {6, 5},  // the list was shortened since
        {40, 5},
        {-1, -1},  // below a new player's level, after losing
        {-2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("absent"));
        // A new folder for each case keeps an index written by one from being read by the next.
        TempDir dir;
        Difficulty s(dir, c.stored);
        EXPECT_EQ(GlobalVariables::diffucultyInd, c.used);
        EXPECT_EQ(s.dd->startDiffuculty, c.used);
        // Shows that the clamped index is also the one applied: a stored 40 must give level 5's
        // numbers.
        EXPECT_EQ(s.Now(), Difficulty::Of(s.Level(c.used)));
        EXPECT_EQ(s.dd->characterTalentController->twoPointPercentage,
                  s.Level(c.used).twoPointPercentage);
    }
}

TEST(DynamicDiffuculty, LeadShiftsTheIndexByAQuarterAheadAndAThirdBehind) {
    TempDir dir;
    Difficulty s(dir, 2);
    struct Case {
        int player, npc;
        int shift;
    } cases[] = {
        {3, 0, 0}, {4, 0, 1},  {7, 0, 1},  {8, 0, 2},  {10, 8, 0},
        {1, 3, 0}, {0, 3, -1}, {2, 7, -1}, {0, 6, -2}, {12, 12, 0},
    };
    // The cases share one scene, and the shift counts from the starting index 2, not from the
    // current one: 4:0 gives 3, and 7:0 after it still gives 3. Division drops the remainder, so a
    // lead of 7 is 7/4 = 1 and -5 is -5/3 = -1. Results stay between 0 and 4, clear of the limits.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lead " << c.player - c.npc);
        s.Score(c.player, c.npc, c.player > c.npc);
        EXPECT_EQ(GlobalVariables::diffucultyInd, 2 + c.shift);
        EXPECT_EQ(s.Stored(), 2 + c.shift);
        EXPECT_EQ(s.dd->startDiffuculty, 2);
        // The level's own values, apart from the two the score itself nudges afterwards.
        EXPECT_FLOAT_EQ(s.npc->deffenceNumeratorUpdateTime,
                        s.Level(2 + c.shift).deffenceNumeratorUpdateTime);
        // Score events leave the percentages alone, so these must match the loaded level exactly.
        EXPECT_EQ(s.b->twoPointPercentage, s.Level(2 + c.shift).twoPointPercentage);
        EXPECT_EQ(s.b->looseBallPercentage, s.Level(2 + c.shift).looseBallPercentage);
    }
}

TEST(DynamicDiffuculty, NudgesStayInsideTheirRanges) {
    TempDir dir;
    Difficulty s(dir, 2);
    bus().OnGrabBall.Raise(false);  // attacking: its decision interval follows the nudges
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::function<float()> value;
        // The limit at which the value must stop.
        float bound;
    } cases[] = {
        {"NPC scores", [] { bus().OnScore.Raise(false); },
         [&] { return s.npc->attackNumeratorUpdateTime; }, 0.6f},
        {"player scores", [] { bus().OnScore.Raise(true); },
         [&] { return s.npc->attackNumeratorUpdateTime; }, 0.05f},
        {"NPC scores", [] { bus().OnScore.Raise(false); },
         [&] { return s.npc->deffenceRandomDestValue; }, 3.f},
        {"player scores", [] { bus().OnScore.Raise(true); },
         [&] { return s.npc->deffenceRandomDestValue; }, 0.f},
        {"NPC steals", [] { bus().OnStealBall.Raise(false); },
         [&] { return float(s.b->looseBallPercentage); }, 100.f},
        {"player steals", [] { bus().OnStealBall.Raise(true); },
         [&] { return float(s.b->looseBallPercentage); }, 0.f},
        {"NPC steals", [] { bus().OnStealBall.Raise(false); },
         [&] { return float(s.b->cantStealBallPercentage); }, 100.f},
        {"NPC fails to steal", [] { bus().OnCantStealBall.Raise(false); },
         [&] { return float(s.b->cantStealBallPercentage); }, 0.f},
        {"NPC steals", [] { bus().OnStealBall.Raise(false); },
         [&] { return s.npc->deffenceNumeratorUpdateTime; }, 0.6f},
        {"NPC fails to steal", [] { bus().OnCantStealBall.Raise(false); },
         [&] { return s.npc->deffenceNumeratorUpdateTime; }, 0.05f},
    };
    // Rows run in order on one scene, so a row can start from the limit the previous one reached:
    // the attack interval climbs to 0.6, then falls to 0.05.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forty events are more than enough: at 0.1 a step, the way from 0.6 to 0.05 takes six.
        for (int i = 0; i < 40; ++i) c.raise();
        EXPECT_FLOAT_EQ(c.value(), c.bound);
        EXPECT_FLOAT_EQ(s.npc->numeratorUpdateTime, s.npc->attackNumeratorUpdateTime);
    }
    // The events were raised without touching the totals. A moved index would have loaded another
    // level and wiped the nudges being measured.
    EXPECT_EQ(GlobalVariables::diffucultyInd, 2);  // no score changed the lead
}

TEST(DynamicDiffuculty, ValueOutsideItsRangeStaysUntilItsFirstNudge) {
    TempDir dir;
    Difficulty s(dir);
    // A copy, so the shipped level itself keeps its values.
    auto slow = std::make_shared<DiffucultyScriptable>(s.Level(0));
    slow->attackNumeratorUpdateTime = 0.9f;
    slow->looseBallPercentage = 130;
    // With nothing stored the index is 0, so this is the slot in use.
    s.dd->diffucultyScriptables[s.dd->firstLevel] = slow;
    // Loading copies the numbers as they are; limits come in with a nudge.
    s.dd->GetValues();
    EXPECT_FLOAT_EQ(s.npc->attackNumeratorUpdateTime, 0.9f);
    EXPECT_EQ(s.b->looseBallPercentage, 130);
    bus().OnScore.Raise(true);  // lead 0: no reload, one step down
    // One step of 0.1 from 0.9 gives 0.8, which the limit then brings to 0.6.
    EXPECT_FLOAT_EQ(s.npc->attackNumeratorUpdateTime, 0.6f);
    // A score does not nudge this percentage, so it stays out of range until the steal below.
    EXPECT_EQ(s.b->looseBallPercentage, 130);
    bus().OnStealBall.Raise(true);
    EXPECT_EQ(s.b->looseBallPercentage, 100);
}

TEST(DynamicDiffuculty, PlayerFailingToStealChangesNothing) {
    TempDir dir;
    Difficulty s(dir, 3);
    bus().OnStealBall.Raise(false);  // off the level's values first
    auto before = s.Now();
    for (int i = 0; i < 5; ++i) bus().OnCantStealBall.Raise(true);
    EXPECT_EQ(s.Now(), before);
    EXPECT_EQ(GlobalVariables::diffucultyInd, 3);
    EXPECT_EQ(s.Stored(), 3);
    // The NPC failing does move its numbers.
    bus().OnCantStealBall.Raise(false);
    // Exact differences hold as long as one step does not run into the lower limits, 0 here and
    // 0.05 for the interval.
    EXPECT_EQ(s.b->cantStealBallPercentage, before.cantSteal - 20);
    EXPECT_FLOAT_EQ(s.npc->deffenceNumeratorUpdateTime, before.defence - 0.1f);
}

TEST(DynamicDiffuculty, ApplyingALevelDropsTheNudges) {
    TempDir dir;
    Difficulty s(dir, 1);
    bus().OnStealBall.Raise(false);
    bus().OnStealBall.Raise(false);
    bus().OnCantStealBall.Raise(false);
    // Without this, the equality after GetValues would also pass if the events had changed
    // nothing.
    ASSERT_NE(s.Now(), Difficulty::Of(s.Level(1)));
    s.dd->GetValues();
    EXPECT_EQ(s.Now(), Difficulty::Of(s.Level(1)));

    // A score that moves the index loads the new level, then nudges it.
    bus().OnStealBall.Raise(false);
    // A lead of 4 adds 4/4 = 1 to the starting index 1.
    s.Score(4, 0, true);
    ASSERT_EQ(GlobalVariables::diffucultyInd, 2);
    Difficulty::Values want = Difficulty::Of(s.Level(2));
    // One step for a player's score, taken from level 2's numbers. Nudging before loading would
    // lose these steps, and the steal's nudge just above must be gone.
    want.spread -= 0.2f;
    want.attack -= 0.1f;
    Difficulty::Values got = s.Now();
    EXPECT_FLOAT_EQ(got.spread, want.spread);
    EXPECT_FLOAT_EQ(got.attack, want.attack);
    // The two nudged floats were compared with tolerance; evening them out lets the exact
    // comparison cover the remaining values.
    got.spread = want.spread;
    got.attack = want.attack;
    EXPECT_EQ(got, want);
}

TEST(DynamicDiffuculty, MatchEndAddsATenthOfTheLeadForTheNextMatch) {
    struct Case {
        int start;
        int player, npc;
        // The index after both steps, each clamped to -1 to 5. From 5 at 0:10, -10/3 = -3 gives 2,
        // then -10/10 = -1 gives 1.
        int stored;
    } cases[] = {
        {1, 12, 0, 5},     // +3 in the match, +1 at the end
        {0, 12, 0, 4},     //
        {2, 12, 0, 5},     // 6 clamped
        {0, 9, 0, 2},      // +2, +0
        {0, 10, 0, 3},     // +2, +1
        {3, 7, 7, 3},      // a draw keeps the in-match shift, 0 here
        {3, 9, 5, 4},      // a narrow win: +1, +0
        {5, 0, 10, 1},     // -3, -1
        {4, 0, 20, -1},    // -6 clamped, then -2 clamped
        {2, 20, 20, 2},    //
        {0, 9, 12, -1},    // a new player's narrow loss: -1, +0, the level below
        {0, 0, 12, -1},    // -4 and -1, both clamped
        {-1, 12, 8, 0},    // back up: +1, +0
        {-1, 14, 12, -1},  // a narrow win from below keeps it: +0, +0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << ", " << c.player << ":" << c.npc);
        TempDir dir;
        {
            Difficulty s(dir, c.start);
            // The score comes first, because the end of the match adds to the index the score has
            // already shifted.
            s.Score(c.player, c.npc, c.player > c.npc);
            // The second argument marks a draw, in which case the first is false.
            bus().OnGameOver.Raise(c.player > c.npc, c.player == c.npc);
            EXPECT_EQ(GlobalVariables::diffucultyInd, c.stored);
            EXPECT_EQ(s.Stored(), c.stored);
        }
        Difficulty next(dir);  // the next match reads it back from disk
        EXPECT_EQ(next.dd->startDiffuculty, c.stored);
        // Just the index carries over: the nudges from the first scene's score must not show up
        // here.
        EXPECT_EQ(next.Now(), Difficulty::Of(next.Level(c.stored)));
    }
}

}  // namespace
}  // namespace hr
