/*
 * Advances both clocks once per frame and banks game time for physics steps.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace hr::platform {

void Time::BeginFrame(float realDelta) {
    realDelta = std::max(realDelta, 0.f);
    unscaledDeltaTime_ = realDelta;
    // The cap comes before the scale: a 2 s hitch at scale 2 adds 2/3 s.
    deltaTime_ = paused ? 0.f : std::min(realDelta, maximumDeltaTime) * timeScale_;
    realTime_ += realDelta;
    gameTime_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    ++frameCount_;
    ++framesThisSecond_;
    // The tolerance absorbs rounding in the summed deltas, which could otherwise delay the count
    // by a frame.
    if (realTime_ - secondStart_ >= 1.0 - 1e-9) {
        measuredFrameRate_ = framesThisSecond_;
        framesThisSecond_ = 0;
        secondStart_ = realTime_;
    }
}

}  // namespace hr::platform
