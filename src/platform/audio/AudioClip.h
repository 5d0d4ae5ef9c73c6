#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hr::platform {

// A mono sound of 16-bit samples. Clips are shared between sources and never change once made.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
    // No clip holds more: 5.8 minutes at 48 kHz. A recipe stops at 60 s, so only WAV files
    // come near it.
    static constexpr size_t kMaxSamples = 1u << 24;
    // The rate the engine mixes at and asks the output device for. A recipe is made at a whole
    // multiple of its own rate near this, so its clip plays as it is and keeps its length exactly.
    static constexpr int kMixRate = 44100;

    // Seconds at pitch 1.
    double Length() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace hr::platform
