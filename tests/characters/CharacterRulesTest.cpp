/*
 * Checks the character rules as plain functions, with no engine or scene. Each test walks a table
 * of cases placed on and around the boundaries. Chance enters the shot and steal rules through
 * callables, so a case fixes what a draw returns and the test also sees whether it was asked for,
 * and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterRules.h"

namespace hr {
namespace {

// The skill is 50 throughout. Under three tries the roll alone decides, and 0.5 still counts as
// clear. From three tries on the success rate steers: 49 is clear outright, 59 goes back to the
// roll, and 60 is refused outright.
TEST(ClearShotRule, DrawsOnlyWhereChanceDecides) {
    struct Case {
        int rate, tries;
        float roll;
        bool clear;
        int draws;
    } cases[] = {
        {0, 1, 0.5f, true, 1},      // too few tries: a roll at the skill
        {100, 2, 0.51f, false, 1},  // still too few, whatever the rate
        {49, 3, 0.99f, true, 0},    // below the skill: clear without a draw
        {59, 3, 0.5f, true, 1},     // nine above: chance again, the roll may equal the skill
        {59, 3, 0.6f, false, 1},   {60, 3, 0.f, false, 0},  // ten above: never, without a draw
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "% after " << c.tries);
        int draws = 0;
        bool clear = ClearShot(50, c.rate, c.tries, [&] {
            ++draws;
            return c.roll;
        });
        EXPECT_EQ(clear, c.clear);
        // The number of draws is part of the rule: a needless one would shift what a shared random
        // sequence hands to later decisions.
        EXPECT_EQ(draws, c.draws);
    }
}

TEST(StealRule, DecidesInTheOrderOfItsDraws) {
    using O = StealOutcome;
    struct Case {
        const char* name;
        // In order: holder dunking, holder moving, holder shooting, thief's speed, distance to the
        // ball.
        StealAttempt a;
        bool thiefFails, holderLoses;
        O want;
        const char* draws;  // t: the thief's fail chance, h: the holder's loss chance
    } cases[] = {
        {"dunking holder", {true, true, false, 2.9f, 0.5f}, false, true, O::fail, ""},
        {"fail drawn against a moving holder",
         {false, true, false, 2.9f, 0.5f},
         true,
         false,
         O::fail,
         "t"},
        {"fail drawn against a still holder",
         {false, false, false, 2.6f, 1.f},
         true,
         false,
         O::steal,
         "th"},
        {"shooting holder within reach",
         {false, false, true, 2.6f, 1.f},
         false,
         false,
         O::steal,
         "t"},
        {"shooting holder out of reach",
         {false, false, true, 2.6f, 1.05f},
         false,
         false,
         O::fail,
         "th"},
        {"running thief out of reach",
         {false, false, false, 2.81f, 1.05f},
         false,
         false,
         O::steal,
         "t"},
        {"thief at the run speed",
         {false, false, false, kStealRunSpeed, 2.f},
         false,
         false,
         O::none,
         "th"},
        {"loss drawn for the holder",
         {false, false, false, 2.6f, 2.f},
         false,
         true,
         O::steal,
         "th"},
        {"exactly in reach", {false, false, false, 2.6f, 1.f}, false, false, O::steal, "th"},
        {"just beyond reach", {false, false, false, 2.6f, 1.05f}, false, false, O::fail, "th"},
        {"a tenth beyond reach", {false, false, false, 2.6f, 1.1f}, false, false, O::none, "th"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string draws;
        // A dunking holder ends it before any draw. The thief's fail chance comes next and counts
        // only against a moving holder. A shot within reach or a thief above the run speed then
        // steals without asking for the holder's loss chance. Otherwise that chance is drawn, and
        // if it spares the holder the distance decides: up to 1.0 steals, 1.05 fails, and from 1.1
        // nothing happens.
        O got = DecideSteal(
            c.a,
            [&] {
                // Noted before the answer is given, so the string keeps the order of the
                // questions; an empty one means neither was asked.
                draws += 't';
                return c.thiefFails;
            },
            [&] {
                draws += 'h';
                return c.holderLoses;
            });
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(draws, c.draws);
    }
}

TEST(DunkWindow, OpensStrictlyBetweenOneAndTwoPointEightWithAFullBar) {
    struct Case {
        float distance, bar;
        bool open;
    } cases[] = {
        {1.f, 3.f, false},   {1.01f, 3.f, true}, {2.79f, 3.f, true}, {2.8f, 3.f, false},
        {2.f, 2.99f, false}, {2.f, 5.f, true},   {0.5f, 5.f, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, bar " << c.bar);
        // Both distance limits are shut out: 1.0 and 2.8 are closed, 1.01 and 2.79 open. The bar
        // needs at least 3, so 2.99 is too little, and 5 neither widens the range nor hurts.
        EXPECT_EQ(DunkWindowOpen(c.distance, c.bar), c.open);
    }
}

TEST(ZoneValue, VolumesGiveTwoAndFiveAndTheFloorBetweenThemThree) {
    using V = ZoneVolume;
    struct Case {
        bool enter;
        V volume;
        int before, after;
    } cases[] = {
        {true, V::twoPoint, 3, 2},  {true, V::fivePoint, 3, 5},  {true, V::none, 3, 3},
        {false, V::twoPoint, 2, 3}, {false, V::fivePoint, 5, 3}, {false, V::none, 5, 5},
        {false, V::twoPoint, 5, 3},  // leaving one volume while the other reported last
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << (c.enter ? "enter " : "leave ")
                                        << static_cast<int>(c.volume) << " from " << c.before);
        // Entering takes the value of the volume, whatever stood before. Leaving either scoring
        // volume gives 3 even if the value came from the other one, so leaving the two-point
        // volume at 5 gives 3. A volume of no kind changes nothing in either direction.
        int got =
            c.enter ? ZoneValueOnEnter(c.volume, c.before) : ZoneValueOnLeave(c.volume, c.before);
        EXPECT_EQ(got, c.after);
    }
}

}  // namespace
}  // namespace hr
