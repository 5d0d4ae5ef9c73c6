#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace hr::platform {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Torus, Plane };
// How a surface takes the light: plain paint, or boards laid along z (court floors).
enum class MeshFinish { Plain, Wood };

// A simple procedural mesh drawn at its object, sized in the object's space.
class MeshView : public Component {
public:
    MeshShape mesh = MeshShape::Box;
    Vec3 size{1.f};  // box extents; sphere, cylinder and capsule: diameter x, height y, depth z
    Color color;
    Color emission{0.f, 0.f, 0.f, 1.f};
    bool castShadows = true;
    // Torus: the tube's thickness as a fraction of the ring's radius.
    float thickness = 0.1f;
    MeshFinish finish = MeshFinish::Plain;

    bool OnlyShows() const override { return true; }
};

}  // namespace hr::platform
