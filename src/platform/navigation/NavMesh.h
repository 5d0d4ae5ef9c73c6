#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace hr::platform {

// An axis-aligned box in world space; size is the full extent, not the half.
struct NavBox {
    Vec3 center{0.f};
    Vec3 size{1.f};
    bool operator==(const NavBox&) const = default;
};

// Everything in metres and degrees. The mesh keeps agents agentRadius away from every edge and
// obstacle, so it is built for one kind of agent.
struct NavBuildSettings {
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.f;
    bool operator==(const NavBuildSettings&) const = default;
};

// A walkable surface for path queries and the crowd: the tops of the walkable boxes, minus the
// room any obstacle box takes from an agent standing there.
class NavMesh {
public:
    // How far from a point the nearest walkable spot is looked for, per axis.
    static constexpr Vec3 kSearchHalfExtents{2.f, 4.f, 2.f};

    // Throws std::invalid_argument naming the bad box or setting, or the build step that failed.
    static std::unique_ptr<NavMesh> Build(const std::vector<NavBox>& walkable,
                                          const std::vector<NavBox>& obstacles,
                                          const NavBuildSettings& settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Corners of the shortest way from the point nearest `from` to the point nearest `to`, both
    // ends included. Empty when either end has no walkable spot near it. When `to` cannot be
    // reached the path ends at the closest reachable point.
    std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const;
    // The nearest point on the mesh within halfExtents of p.
    bool ClosestPoint(Vec3 p, Vec3* out, Vec3 halfExtents = kSearchHalfExtents) const;

    const NavBuildSettings& Settings() const { return settings_; }
    int PolygonCount() const { return polygons_; }
    // Of the walkable surface itself.
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }

    // For the crowd, which steers over the same Detour mesh.
    dtNavMesh* Detour() const { return mesh_.get(); }

private:
    struct FreeMesh {
        void operator()(dtNavMesh* m) const;
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const;
    };

    NavMesh() = default;

    std::unique_ptr<dtNavMesh, FreeMesh> mesh_;
    // Queries reuse its node pool, so even const look-ups change it.
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    NavBuildSettings settings_;
    int polygons_ = 0;
    Vec3 boundsMin_{0.f};
    Vec3 boundsMax_{0.f};
};

}  // namespace hr::platform
