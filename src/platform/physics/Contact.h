#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hr::platform {

class Collider;
class RigidBody;

struct ContactPoint {
    Vec3 point;   // on the surface between the two colliders, world space
    Vec3 normal;  // pointing from the other collider toward this one
    float separation = 0.f;
};

// A contact that began in the last physics step, as seen by one of its two colliders.
struct Contact {
    Collider* other = nullptr;
    RigidBody* otherBody = nullptr;  // null for a static collider
    std::string otherTag;
    std::vector<ContactPoint> points;
    Vec3 relativeVelocity{0.f};  // other's velocity minus this one's at first contact
};

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
};

}  // namespace hr::platform
