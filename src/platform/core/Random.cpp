#include "platform/core/Random.h"

namespace hr::platform {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// xoshiro128** with a splitmix64 seeding: small, fast and the same on every platform.
struct Generator {
    uint32_t state[4];

    // Seeding goes on from where the splitmix sequence `x` stands.
    void Seed(uint64_t& x) {
        uint64_t a = SplitMix(x), b = SplitMix(x);
        state[0] = static_cast<uint32_t>(a);
        state[1] = static_cast<uint32_t>(a >> 32);
        state[2] = static_cast<uint32_t>(b);
        state[3] = static_cast<uint32_t>(b >> 32);
    }

    uint32_t Next() {
        uint32_t result = Rotl(state[1] * 5, 7) * 9;
        uint32_t t = state[1] << 9;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = Rotl(state[3], 11);
        return result;
    }

    int Range(int min, int max) {
        if (max <= min) return min;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        // Rejection keeps every value equally likely.
        uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        uint64_t r;
        do r = Next();
        while (r >= limit);
        return static_cast<int>(min + static_cast<int64_t>(r % span));
    }

    float Value() {
        // One of 2^24 + 1 evenly spaced steps, so 0 and 1 are both reachable.
        constexpr uint64_t steps = (uint64_t{1} << 24) + 1;
        constexpr uint64_t limit = ((uint64_t{1} << 32) / steps) * steps;
        uint64_t r;
        do r = Next();
        while (r >= limit);
        return static_cast<float>(r % steps) / static_cast<float>(uint64_t{1} << 24);
    }

    float Range(float min, float max) {
        if (max <= min) return min;
        float v = min + (max - min) * Value();
        return v > max ? max : v;
    }
};

Generator game, show;

struct AutoSeed {
    AutoSeed() { Random::Seed(0x5EED); }
} autoSeed;
}  // namespace

void Random::Seed(uint64_t seed) {
    // The game's generator takes the first two splitmix numbers, as it always has; the show's
    // the next two, so the two sequences never overlap in practice.
    uint64_t x = seed;
    game.Seed(x);
    show.Seed(x);
}

uint32_t Random::Next() {
    return game.Next();
}
int Random::Range(int min, int max) {
    return game.Range(min, max);
}
float Random::Value() {
    return game.Value();
}
float Random::Range(float min, float max) {
    return game.Range(min, max);
}

uint32_t ShowRandom::Next() {
    return show.Next();
}
int ShowRandom::Range(int min, int max) {
    return show.Range(min, max);
}
float ShowRandom::Value() {
    return show.Value();
}
float ShowRandom::Range(float min, float max) {
    return show.Range(min, max);
}

}  // namespace hr::platform
