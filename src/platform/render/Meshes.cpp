/*
 * Turns a mesh key into the vertices and triangles of a unit-sized shape, which the caller scales
 * afterwards. A view is first reduced to a key, so that views with equal keys can share one built
 * mesh. BuildMesh picks proportions and facet counts from the key, then calls helpers that append
 * to the same MeshData and offset their indices by the vertices already there. Round surfaces come
 * from a profile turned about the y axis, flat ones from squares and discs. Nothing is kept
 * between calls.
 */
#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>

namespace hr::platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// One point of a profile revolved round the y axis: its distance from the axis, its height and
// its normal in the (radial, up) plane.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Revolves a profile given from bottom to top; the outside faces away from the axis.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        // The first and last vertex of a row coincide, so 28 segments make 29 vertices. The angle
        // starts at +z and turns towards +x.
        for (int j = 0; j <= segments; ++j) {
            float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float s = std::sin(a), c = std::cos(a);
            Vec3 n(p.nr * s, p.ny, p.nr * c);
            float len = glm::length(n);
            // A zero normal cannot be normalised, so it falls back to straight up.
            m.vertices.push_back({{p.r * s, p.y, p.r * c}, len > 0.f ? n / len : Vec3(0, 1, 0)});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // a and b lie on the lower row, d and c above them. With the profile running upwards
            // this order is counter-clockwise from outside; a profile given from top to bottom
            // would turn the surface inside out.
            uint32_t a = base + i * row + j, b = a + 1, c = b + row, d = a + row;
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
}

// Closes a cylinder end with a fan round a centre vertex. The rim has vertices of its own, so its
// flat normal does not mix with the side's and the edge stays sharp.
void Disc(MeshData& m, float y, bool up, int segments) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    Vec3 n(0, up ? 1.f : -1.f, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int j = 0; j <= segments; ++j) {
        float a = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        uint32_t p = centre + 1 + j, q = p + 1;
        // The rim runs counter-clockwise seen from above, so the lower disc swaps two corners to
        // face down.
        if (up)
            m.indices.insert(m.indices.end(), {centre, p, q});
        else
            m.indices.insert(m.indices.end(), {centre, q, p});
    }
}

// A square face at n * 0.5 spanned by u and v, with u x v = n.
void Face(MeshData& m, Vec3 n, Vec3 u, Vec3 v, float offset) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    Vec3 c = n * offset;
    for (Vec2 k : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
        m.vertices.push_back({c + 0.5f * (k.x * u + k.y * v), n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The order of the two spanning axes differs from side to side so that their cross product is the
// outward normal; swapping them would get that face culled.
void Box(MeshData& m) {
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    Face(m, x, y, z, 0.5f);
    Face(m, -x, z, y, 0.5f);
    Face(m, y, z, x, 0.5f);
    Face(m, -y, x, z, 0.5f);
    Face(m, z, x, y, 0.5f);
    Face(m, -z, y, x, 0.5f);
}

// Half-ellipse caps of radius 0.5 across and `cap` along y, joined by a straight side.
void Capsule(MeshData& m, float cap, int segments, int capRings) {
    std::vector<ProfilePoint> p;
    // The normal of an ellipse takes the radii crosswise, cap on the radial part and 0.5 on the
    // height, which keeps it square to the surface when cap is not 0.5.
    for (int i = 0; i <= capRings; ++i) {
        float b = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        p.push_back({0.5f * std::sin(b), -0.5f + cap - cap * std::cos(b), cap * std::sin(b),
                     -0.5f * std::cos(b)});
    }
    // The upper cap starts again at radius 0.5, so the band between the caps is the straight side.
    // With a cap of 0.5, as for a sphere, that band has no height.
    for (int i = 0; i <= capRings; ++i) {
        float b = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        p.push_back({0.5f * std::cos(b), 0.5f - cap + cap * std::sin(b), cap * std::cos(b),
                     0.5f * std::sin(b)});
    }
    Revolve(m, p, segments);
}

}  // namespace

MeshKey KeyOf(const MeshView& view) {
    MeshKey k{view.mesh, 0};
    if (view.mesh == MeshShape::Capsule) {
        // Keeps the division from meeting a zero width. A capsule 1 across and 2 high gives 200;
        // one lower than it is wide is held at 100.
        float d = std::max(view.size.x, 1e-4f);
        k.param = static_cast<int>(std::lround(std::clamp(view.size.y / d, 1.f, 20.f) * 100.f));
    } else if (view.mesh == MeshShape::Torus) {
        k.param = static_cast<int>(std::lround(std::clamp(view.thickness, 0.001f, 1.f) * 1000.f));
    }
    // Goes by the view's size without the object's scale: a 0.1 ball has radius 0.087 and is
    // coarse, a 0.12 one has 0.104 and is not.
    k.coarse = HasCoarseFacets(view.mesh) && BoundingRadius(view.size) < 0.1f;
    return k;
}

bool HasCoarseFacets(MeshShape shape) {
    return shape != MeshShape::Box && shape != MeshShape::Plane;
}

MeshData BuildMesh(MeshKey key) {
    MeshData m;
    const bool fine = !key.coarse;
    switch (key.shape) {
        case MeshShape::Box:
            Box(m);
            break;
        case MeshShape::Plane:
            Face(m, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0.f);
            break;
        case MeshShape::Sphere:
            Capsule(m, 0.5f, fine ? 28 : 14, fine ? 8 : 4);
            break;
        case MeshShape::Capsule: {
            // A param of 200 gives caps 0.25 high; scaled to a height of 2 they become 0.5, equal
            // to the radius at width 1.
            float ratio = static_cast<float>(std::max(key.param, 100)) / 100.f;
            Capsule(m, 0.5f / ratio, fine ? 20 : 12, fine ? 6 : 3);
            break;
        }
        case MeshShape::Cylinder:
            // Side and ends use the same number of segments so that their rims meet without gaps.
            Revolve(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, fine ? 28 : 14);
            Disc(m, 0.5f, true, fine ? 28 : 14);
            Disc(m, -0.5f, false, fine ? 28 : 14);
            break;
        case MeshShape::Torus: {
            // The tube is round across the ring and 1 tall, so size.y gives its height.
            float tube = 0.5f * static_cast<float>(std::clamp(key.param, 1, 1000)) / 1000.f;
            std::vector<ProfilePoint> p;
            const int rings = fine ? 12 : 6;
            for (int i = 0; i <= rings; ++i) {
                // Starts at the outermost point and goes over the top, down the inner side and
                // back, which suits the winding in Revolve. A param of 100 gives a tube of 0.05
                // about the 0.5 ring.
                float a = -kPi + 2.f * kPi * static_cast<float>(i) / rings;
                p.push_back({0.5f - tube * std::cos(a), -0.5f * std::sin(a), -0.5f * std::cos(a),
                             -tube * std::sin(a)});
            }
            Revolve(m, p, fine ? 40 : 20);
            break;
        }
    }
    return m;
}

float BoundingRadius(Vec3 size) {
    // Half the diagonal of the size box: 3, 4, 0 gives 2.5. Being a radius, it needs no update
    // when the object turns.
    return 0.5f * glm::length(glm::abs(size));
}

}  // namespace hr::platform
