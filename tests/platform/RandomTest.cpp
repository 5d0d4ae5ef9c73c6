/*
 * Checks that seeded draws repeat, that ranges keep their bounds, and that ShowRandom draws leave
 * the Random sequence alone. Every test seeds first, so its draws are the same on each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace hr::platform {
namespace {

TEST(Random, SameSeedRepeatsTheSequence) {
    Random::Seed(42);
    std::vector<uint32_t> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Next());
    Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Next(), a[i]);
    Random::Seed(43);
    EXPECT_NE(Random::Next(), a[0]);
}

TEST(Random, IntegerRangeExcludesTheUpperEnd) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The five values are -2 to 2; 2000 draws are plenty to meet each of them.
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range gives its first argument instead of failing.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
    EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Random::Seed(2);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.51f);
    EXPECT_GT(hi, 1.49f);
    EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(Random, TheShowsDrawsNeverMoveTheGamesNumbers) {
    std::vector<uint32_t> game, show;
    Random::Seed(7);
    for (int i = 0; i < 50; ++i) game.push_back(Random::Next());
    Random::Seed(7);
    for (int i = 0; i < 50; ++i) {
        // Mixes in 0, 1, 2 or 3 show draws in turn, so an effect on the game's sequence would
        // shift it by varying amounts.
        for (int k = 0; k < i % 4; ++k) show.push_back(ShowRandom::Next());
        EXPECT_EQ(Random::Next(), game[i]);
    }
    // The show's sequence repeats with the seed too, and is not the game's.
    Random::Seed(7);
    for (uint32_t v : show) EXPECT_EQ(ShowRandom::Next(), v);
    EXPECT_NE(show[0], game[0]);
}

}  // namespace
}  // namespace hr::platform
