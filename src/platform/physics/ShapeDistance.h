#pragma once
// Distances between Bullet's simple shapes; never included by game code.
#include <btBulletDynamicsCommon.h>

namespace hr::platform {

// The gap between the shapes of two collision objects (spheres, boxes, capsules and compounds of
// them): zero or less when they overlap. A trigger needs no more than this, and it costs a small
// part of a contact manifold with the penetration solver behind it. Between two boxes it can
// read a little short near edges and corners.
float ShapeDistance(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace hr::platform
