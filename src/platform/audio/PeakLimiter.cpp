#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hr::platform {

PeakLimiter::PeakLimiter(int sampleRate, float ceiling, double lookAhead, double release)
    : ceiling_(ceiling),
      release_(1.0 - std::exp(-1.0 / (std::max(release, 1e-4) * std::max(sampleRate, 1)))),
      delay_(static_cast<size_t>(std::max(1L, std::lround(lookAhead * sampleRate))), 0.f),
      needs_(delay_.size() + 1),
      boxcar_(delay_.size(), 1.0),
      sum_(static_cast<double>(delay_.size())) {}

void PeakLimiter::Process(float* samples, size_t count) {
    const size_t span = delay_.size();
    for (size_t i = 0; i < count; ++i) {
        const float x = std::isfinite(samples[i]) ? samples[i] : 0.f;
        const float level = std::abs(x);
        const float need = level > ceiling_ ? ceiling_ / level : 1.f;
        // A gain no lower than this one, from before it, is never the least again.
        while (count_ > 0 && needs_[(head_ + count_ - 1) % needs_.size()].gain >= need) --count_;
        needs_[(head_ + count_) % needs_.size()] = {sample_, need};
        ++count_;
        // Every sample still in the delay line counts, and the one leaving it now.
        while (needs_[head_].sample + span < sample_) {
            head_ = (head_ + 1) % needs_.size();
            --count_;
        }
        ++sample_;
        gain_ = std::min<double>(needs_[head_].gain, gain_ + (1.0 - gain_) * release_);
        sum_ += gain_ - boxcar_[at_];
        boxcar_[at_] = gain_;
        const float out = delay_[at_];
        delay_[at_] = x;
        if (++at_ == span) {
            at_ = 0;
            sum_ = std::accumulate(boxcar_.begin(), boxcar_.end(), 0.0);  // no rounding builds up
        }
        // The average of gains that are each no more than this sample needs is no more either;
        // the clamp only catches the last bit of float rounding.
        const auto y = static_cast<float>(out * (sum_ / static_cast<double>(span)));
        samples[i] = std::clamp(y, -ceiling_, ceiling_);
    }
}

}  // namespace hr::platform
