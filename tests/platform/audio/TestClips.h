/*
 * Makes a tone at about half of full scale and measures clips for the audio tests by peak or by
 * spectrum. Spectrum turns a stretch of samples into power per bin, BandPower adds up the bins
 * between two frequencies, and Decibels turns the ratio of two such sums into a level.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hr::test {

// A sine tone made in code, so a test does not depend on the shipped sounds.
inline std::shared_ptr<const platform::AudioClip> Tone(std::string name, double seconds,
                                                       double hz = 440.0, int rate = 22050) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    // Rounded, since a product that falls just under a whole number would lose a sample if cut
    // off.
    clip->samples.resize(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(
            std::lround(16000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate)));
    return clip;
}

inline int Peak(const platform::AudioClip& clip) {
    int peak = 0;
    // Widened to int first, as the magnitude of -32768 doesn't fit in 16 bits. An empty clip gives
    // 0.
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Power per frequency of `count` samples from `from` (a power of two), Hann-windowed: bin i is
// i * rate / count Hz.
inline std::vector<double> Spectrum(const platform::AudioClip& clip, size_t from, size_t count) {
    std::vector<std::complex<double>> a(count);
    // Past the end of the clip the values stay zero.
    for (size_t i = 0; i < count && from + i < clip.samples.size(); ++i)
        a[i] = clip.samples[from + i] / 32768.0 *
               (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / count));
    // Puts the values in bit-reversed order for the in-place transform: with 8 values, 1 trades
    // places with 4 and 3 with 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < count; ++i) {
        size_t bit = count >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into longer ones, with z stepping round the unit circle.
    // The halving works only for a power of two.
    for (size_t len = 2; len <= count; len <<= 1) {
        const auto w = std::polar(1.0, -2.0 * std::numbers::pi / len);
        for (size_t i = 0; i < count; i += len) {
            std::complex<double> z = 1.0;
            for (size_t j = 0; j < len / 2; ++j, z *= w) {
                auto u = a[i + j], v = a[i + j + len / 2] * z;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
            }
        }
    }
    // For real samples the upper half mirrors the lower, so it is dropped.
    std::vector<double> power(count / 2);
    for (size_t i = 0; i < power.size(); ++i) power[i] = std::norm(a[i]);
    return power;
}

// The power of a spectrum between two frequencies.
inline double BandPower(const std::vector<double>& power, int rate, double lo, double hi) {
    // The spectrum holds half the bins, so twice its size is the sample count.
    const double bin = rate / (2.0 * power.size());
    double sum = 0.0;
    for (size_t i = 0; i < power.size(); ++i)
        if (i * bin >= lo && i * bin < hi) sum += power[i];
    return sum;
}

inline double Decibels(double ratio) {
    // The floor turns a ratio of 0 into -300 dB instead of minus infinity.
    return 10.0 * std::log10(std::max(ratio, 1e-30));
}

}  // namespace hr::test
