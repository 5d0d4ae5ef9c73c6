#include "online/CourtFrame.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace hr::CourtFrame {

using platform::Vec2;
using platform::Vec3;

Vec2 FromStick(float h, float v, const platform::Transform* camera, bool master) {
    if (!camera) return master ? Vec2(h, v) : Vec2(-h, -v);
    Vec3 f = camera->Forward();
    f.y = 0.f;
    float len = glm::length(f);
    if (len <= 1e-5f) return master ? Vec2(h, v) : Vec2(-h, -v);
    f /= len;
    Vec3 r(f.z, 0.f, -f.x);
    Vec3 dir = f * v + r * h;
    return {std::clamp(dir.x, -1.f, 1.f), std::clamp(dir.z, -1.f, 1.f)};
}

platform::Quat InputRotation(Vec2 input, platform::Quat current) {
    Vec3 dir(input.x, 0.f, input.y);
    if (glm::length(dir) <= 1e-5f) return current;
    return platform::LookRotation(dir);
}

}  // namespace hr::CourtFrame
