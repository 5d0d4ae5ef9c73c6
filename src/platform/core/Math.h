#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace hr::platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Local axes: +x right, +y up, +z forward.
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};

inline Quat IdentityQuat() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

// Rotation that turns +z onto forward with +y as close to up as possible; identity for a zero
// forward.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat EulerDegrees(Vec3 degrees);
Vec3 ToEulerDegrees(Quat q);

}  // namespace hr::platform
