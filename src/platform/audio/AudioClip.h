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

    // Seconds at pitch 1.
    double Length() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace hr::platform
