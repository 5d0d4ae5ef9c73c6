/*
 * Makes sine clips from numbers and measures a clip's loudest sample, for use by the audio tests.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hr::test {

// A sine tone made in code, so a test does not depend on the shipped sounds.
inline std::shared_ptr<const platform::AudioClip> Tone(std::string name, double seconds,
                                                       double hz = 440.0, int rate = 22050) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    // Rounded, since a product just below a whole number would lose a sample if cut off.
    clip->samples.resize(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(
            std::lround(16000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate)));
    return clip;
}

// Widening to int lets -32768 count as 32768; an empty clip gives 0.
inline int Peak(const platform::AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

}  // namespace hr::test
