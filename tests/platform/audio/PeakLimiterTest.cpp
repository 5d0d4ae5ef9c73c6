#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "platform/audio/PeakLimiter.h"

namespace hr::platform {
namespace {

constexpr int kRate = 44100;
constexpr float kCeiling = 0.891251f;

// One second of a signal given by its value at each sample.
std::vector<float> Signal(const std::function<float(int)>& at) {
    std::vector<float> out(kRate);
    for (int i = 0; i < kRate; ++i) out[static_cast<size_t>(i)] = at(i);
    return out;
}

float Sine(int i, double hz, double level) {
    return static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
}

TEST(PeakLimiter, KeepsEverySampleUnderTheCeilingAndQuietSoundAsItIs) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-4.f, 4.f);
    struct Case {
        const char* what;
        std::vector<float> in;
        bool touched;  // else every sample comes out as it went in, only later
    } cases[] = {
        {"a tone under the ceiling", Signal([](int i) { return Sine(i, 440, 0.85); }), false},
        {"a tone at twice full scale", Signal([](int i) { return Sine(i, 440, 2.0); }), true},
        {"one click ten times full scale in silence",
         Signal([](int i) { return i == 20000 ? 10.f : 0.f; }), true},
        {"a square wave whose every step is a jump past the ceiling",
         Signal([](int i) { return (i / 50) % 2 ? 1.5f : -1.5f; }), true},
        {"loud noise", Signal([&](int) { return noise(random); }), true},
        {"a pile-up: three tones, each under the ceiling",
         Signal([](int i) { return Sine(i, 220, 0.6) + Sine(i, 331, 0.6) + Sine(i, 517, 0.6); }),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeakLimiter limiter(kRate, kCeiling);
        std::vector<float> out = c.in;
        // In blocks of the mixing thread's size, so the state carries across them.
        for (size_t at = 0; at < out.size(); at += 256)
            limiter.Process(out.data() + at, std::min<size_t>(256, out.size() - at));
        const size_t delay = limiter.Delay();
        float peak = 0.f;
        for (float v : out) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, kCeiling);
        if (!c.touched) {
            for (size_t i = delay; i < out.size(); ++i) ASSERT_EQ(out[i], c.in[i - delay]) << i;
        } else {
            EXPECT_GT(peak, 0.99f * kCeiling);  // held at the ceiling, not pushed far below it
        }
    }
}

TEST(PeakLimiter, ComesBackToFullGainAfterAPeak) {
    PeakLimiter limiter(kRate, kCeiling, 0.002, 0.1);
    // A burst at four times full scale, then a tone that needs no limiting.
    std::vector<float> in = Signal([](int i) {
        return i < 2000 ? Sine(i, 300, 4.0) : i > 4000 ? Sine(i, 300, 0.5) : 0.f;
    });
    std::vector<float> out = in;
    limiter.Process(out.data(), out.size());
    const size_t delay = limiter.Delay();
    auto gainAround = [&](double seconds) {
        auto from = static_cast<size_t>(seconds * kRate);
        float a = 0.f, b = 0.f;
        for (size_t i = from; i < from + 441; ++i) {
            a = std::max(a, std::abs(out[i]));
            b = std::max(b, std::abs(in[i - delay]));
        }
        return a / b;
    };
    EXPECT_LT(gainAround(0.02), 0.3f);   // the burst, held down to the ceiling
    EXPECT_LT(gainAround(0.12), 0.9f);   // on its way back
    EXPECT_GT(gainAround(0.9), 0.999f);  // back
}

}  // namespace
}  // namespace hr::platform
