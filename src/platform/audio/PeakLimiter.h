#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hr::platform {

// A look-ahead peak limiter on one channel. Its output never goes past the ceiling, and leaves
// the sound as it is while it stays under: the gain starts down `lookAhead` seconds before a peak,
// so it has reached the peak's own gain when the peak comes out, and returns over about
// `release` seconds after. Nothing is allocated while it runs, so it can sit on a mixing thread.
class PeakLimiter {
public:
    PeakLimiter(int sampleRate, float ceiling, double lookAhead = 0.002, double release = 0.1);

    // In place; what comes out is Delay() samples late.
    void Process(float* samples, size_t count);
    size_t Delay() const { return delay_.size(); }
    float Ceiling() const { return ceiling_; }

private:
    float ceiling_;
    double release_;  // share of the way back to full gain each sample
    std::vector<float> delay_;
    size_t at_ = 0;  // into delay_ and boxcar_, which are as long
    // The least gain any sample in the look-ahead needs: a queue of rising gains, oldest first.
    struct Need {
        uint64_t sample;
        float gain;
    };
    std::vector<Need> needs_;
    size_t head_ = 0, count_ = 0;
    uint64_t sample_ = 0;
    double gain_ = 1.0;
    // The gain averaged over the look-ahead: the ramp into a peak.
    std::vector<double> boxcar_;
    double sum_;
};

}  // namespace hr::platform
