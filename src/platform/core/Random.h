#pragma once
#include <cstdint>

namespace hr::platform {

// The one seeded generator of the game, so a seed repeats a run exactly. The mapping from raw
// numbers to ranges is our own, so results do not depend on the standard library.
class Random {
public:
    // Seeds ShowRandom too, from the same seed.
    static void Seed(uint64_t seed);
    // Uniform in min..max-1; min when max <= min.
    static int Range(int min, int max);
    // Uniform in min..max, both ends included.
    static float Range(float min, float max);
    // Uniform in 0..1, both ends included.
    static float Value();
    static uint32_t Next();
};

// What only shows or sounds (the camera director, shakes, noises, the crowd) draws from its own
// generator, so how much of it runs never moves the game's numbers: a seed plays the same match
// drawn or headless.
class ShowRandom {
public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
    static uint32_t Next();
};

}  // namespace hr::platform
