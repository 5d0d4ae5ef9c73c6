#pragma once
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace hr {

// The camera's view widened by a tenth on every side; depth is not tested.
inline bool NearView(const platform::Camera& camera, platform::Vec3 world) {
    platform::Vec3 v = camera.WorldToViewportPoint(world);
    return v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
}

}  // namespace hr
