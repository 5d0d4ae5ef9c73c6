/*
 * Turns stick input into a direction on the court, and such a direction into a facing.
 */
#include "online/CourtFrame.h"

#include <algorithm>

#include "foundation/Utilities.h"
#include "platform/core/Transform.h"

namespace hr::CourtFrame {

using platform::Vec2;
using platform::Vec3;

Vec2 FromStick(float h, float v, const platform::Transform* camera, bool master) {
    Vec3 f = camera ? camera->Forward() : Vec3(0.f);
    // A missing camera, or one looking straight up or down, has no heading on the court. This
    // return also keeps a null camera from being dereferenced below.
    if (glm::length(Vec3(f.x, 0.f, f.z)) <= 1e-5f) return master ? Vec2(h, v) : Vec2(-h, -v);
    Vec3 dir = Utilities::GetInputDirection(h, v, *camera);
    return {std::clamp(dir.x, -1.f, 1.f), std::clamp(dir.z, -1.f, 1.f)};
}

platform::Quat InputRotation(Vec2 input, platform::Quat current) {
    Vec3 dir(input.x, 0.f, input.y);
    if (glm::length(dir) <= 1e-5f) return current;
    return platform::LookRotation(dir);
}

}  // namespace hr::CourtFrame
