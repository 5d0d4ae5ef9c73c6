#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshView.h"

namespace hr::platform {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// A shape in unit space, triangles wound counter-clockwise seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// Which unit mesh draws a MeshView: the shape, for a capsule its height over its diameter in
// hundredths (so the ends stay round once scaled) or for a torus its tube thickness in
// thousandths, and whether it is small enough for fewer facets (eyes, hands, seams).
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    int param = 0;
    bool coarse = false;
    bool operator==(const MeshKey&) const = default;
    bool operator<(const MeshKey& o) const {
        if (shape != o.shape) return shape < o.shape;
        return param != o.param ? param < o.param : coarse < o.coarse;
    }
};

MeshKey KeyOf(const MeshView& view);
// Whether the shape comes with fewer facets when coarse (boxes and planes have none to spare).
bool HasCoarseFacets(MeshShape shape);

// Unit shapes scaled by MeshView::size: box, sphere, cylinder and capsule fill the unit cube
// centred on the origin; a torus lies in the xz plane with its tube's centre line at radius 0.5,
// and a plane is the unit square facing +y.
MeshData BuildMesh(MeshKey key);

// Radius of a sphere round the origin holding the scaled shape.
float BoundingRadius(Vec3 size);

}  // namespace hr::platform
