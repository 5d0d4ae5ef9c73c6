#include "flow/TimeScaler.h"

#include <algorithm>

#include "foundation/Config.h"
#include "platform/core/Engine.h"

namespace hr {

void TimeScaler::OnFrame() {
    int fps = GetTime().FrameRate();
    if (fps <= 0) return;
    float ratio = 60.f / static_cast<float>(fps);
    if (ratio <= 1.f) return;  // the scale keeps whatever value it has
    float factor = std::min(ratio, 2.f);
    GetEngine().GetTime().SetTimeScale(std::clamp(factor + Config::timeScale - 1.f, 0.f, 2.f));
}

}  // namespace hr
