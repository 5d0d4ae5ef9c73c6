/*
 * Builds a navigation mesh from boxes with Recast and answers nearest-point and path queries on it
 * with Detour. Build checks its input, turns the walkable boxes into triangles, voxelises them,
 * cuts out the obstacles and the agent's radius, and converts the remaining floor into polygons.
 * Each Recast stage feeds the next, so their order matters, and a failed one throws
 * std::invalid_argument with the step's name. Queries snap their points to the mesh first and
 * report failure through their return value instead of throwing.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace hr::platform {

// Memory from Detour's allocator has to go back through Detour's matching free function, not
// through delete.
void NavMesh::FreeMesh::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::FreeQuery::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

namespace {

constexpr unsigned short kWalkFlag = 1;  // the default query filter wants some flag set
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxGridSide = 4096;  // Detour stores vertices in 16 bits; memory goes first

// Keeps what Recast reports so a failed step can say why.
class BuildContext : public rcContext {
public:
    // Logging must stay enabled for doLog to be called; only the timers are switched off.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // The message is taken by its given length, and several errors from one build are joined
        // with "; ".
        errors.append(msg, static_cast<size_t>(len));
    }
};

// Carries the matching Recast free function in the type, so the pointers need no stored deleter
// and intermediate results are released even when Fail throws halfway through Build.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastFree<T, Free>>;

[[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument("NavMesh::Build: " + what);
}

// ctx is a reference, so errors logged while the first argument was being evaluated are already in
// it when the message is put together.
void Require(bool ok, const BuildContext& ctx, const char* step) {
    if (ok) return;
    Fail(fmt::format("{} failed{}{}", step, ctx.errors.empty() ? "" : ": ", ctx.errors));
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The list name and index go into the message, so a bad third box reads as walkable[2].size.
void CheckBoxes(const std::vector<NavBox>& boxes, const char* list) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        const NavBox& b = boxes[i];
        if (!Finite(b.center))
            Fail(fmt::format("{}[{}].center must be finite, got ({}, {}, {})", list, i, b.center.x,
                             b.center.y, b.center.z));
        // Written so that NaN fails too.
        if (!(b.size.x > 0.f && b.size.y > 0.f && b.size.z > 0.f) || !Finite(b.size))
            Fail(fmt::format("{}[{}].size must be positive in x, y and z, got ({}, {}, {})", list,
                             i, b.size.x, b.size.y, b.size.z));
    }
}

// The cell sizes must be above zero because Build divides by them. A radius or climb of zero is
// valid: it means no erosion, or no step up.
void CheckSettings(const NavBuildSettings& s) {
    struct Field {
        const char* name;
        float value;
        bool zeroAllowed;
    } fields[] = {
        {"cellSize", s.cellSize, false},          {"cellHeight", s.cellHeight, false},
        {"agentRadius", s.agentRadius, true},     {"agentHeight", s.agentHeight, false},
        {"agentMaxClimb", s.agentMaxClimb, true}, {"agentMaxSlope", s.agentMaxSlope, false},
    };
    for (const Field& f : fields) {
        bool ok = std::isfinite(f.value) && (f.zeroAllowed ? f.value >= 0.f : f.value > 0.f);
        if (!ok)
            Fail(fmt::format("settings.{} must be {}, got {}", f.name,
                             f.zeroAllowed ? "zero or more" : "positive", f.value));
    }
    // Recast compares the y of a triangle's normal with the cosine of this angle. From 90 degrees
    // on that limit is no longer above zero, and vertical box sides could count as floor.
    if (s.agentMaxSlope >= 90.f)
        Fail(fmt::format("settings.agentMaxSlope must be below 90 degrees, got {}",
                         s.agentMaxSlope));
}

// Top and sides of each box; the bottom never carries anyone and would only add spans.
void AddBoxGeometry(const NavBox& b, std::vector<float>& verts, std::vector<int>& tris) {
    Vec3 lo = b.center - b.size * 0.5f;
    Vec3 hi = b.center + b.size * 0.5f;
    // Indices are shared by the whole vertex list, so each box starts after those before it: the
    // second box's corners are 8 to 15.
    int base = static_cast<int>(verts.size() / 3);
    // 0-3 bottom ring, 4-7 top ring, both in the order (lo.x,lo.z) (lo.x,hi.z) (hi.x,hi.z)
    // (hi.x,lo.z): in that order a top triangle's normal points up, which is what makes Recast
    // call it walkable.
    for (float y : {lo.y, hi.y}) {
        for (Vec2 xz : {Vec2(lo.x, lo.z), Vec2(lo.x, hi.z), Vec2(hi.x, hi.z), Vec2(hi.x, lo.z)}) {
            verts.push_back(xz.x);
            verts.push_back(y);
            // The y of the pair holds the world z.
            verts.push_back(xz.y);
        }
    }
    // Side normals are horizontal, so the slope test leaves those triangles unwalkable. They still
    // make the box solid down to its bottom ring.
    const int faces[][3] = {
        {4, 5, 6}, {4, 6, 7},                        // top
        {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5},  // -z, +z
        {0, 1, 5}, {0, 5, 4}, {3, 7, 6}, {3, 6, 2},  // -x, +x
    };
    for (auto& f : faces)
        for (int v : f) tris.push_back(base + v);
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<NavBox>& walkable,
                                        const std::vector<NavBox>& obstacles,
                                        const NavBuildSettings& settings) {
    if (walkable.empty()) Fail("no walkable boxes given");
    CheckBoxes(walkable, "walkable");
    CheckBoxes(obstacles, "obstacles");
    CheckSettings(settings);

    std::vector<float> verts;
    std::vector<int> tris;
    for (const NavBox& b : walkable) AddBoxGeometry(b, verts, tris);
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);

    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    // Height and radius round up so an agent never gets less room than it asked for, and climb
    // rounds down so it never steps higher than allowed. With cells 0.2 high, a height of 1.7
    // becomes 9 cells and a climb of 0.5 becomes 2, which is 0.4.
    const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nv, bmin, bmax);
    // Box tops mostly lie a whole number of cells above the lowest bottom, and float noise
    // would round each such top up a full cell. Starting the grid a hair higher avoids that.
    bmin[1] += settings.cellHeight * 1e-3f;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    // Checked before the heightfield is allocated, since its memory grows with width times height.
    // A span of 500 with cells of 0.1 gives 5000 cells and is refused.
    if (width > kMaxGridSide || height > kMaxGridSide)
        Fail(
            fmt::format("the walkable boxes span {} x {} cells, more than {} a side; use a "
                        "larger settings.cellSize",
                        width, height, kMaxGridSide));

    BuildContext ctx;
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Require(solid && rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch), ctx,
            "rcCreateHeightfield");
    // Marking only writes the triangles that pass the slope test, so all of them have to start out
    // unwalkable.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, verts.data(), nv, tris.data(), nt,
                            areas.data());
    Require(rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid,
                                 walkableClimb),
            ctx, "rcRasterizeTriangles");
    // This filter can make a low step walkable again, so it runs before the two that take
    // walkability away at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Require(chf && rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf),
            ctx, "rcBuildCompactHeightfield");
    // The compact field holds what the later steps need, so the larger one is freed early to keep
    // peak memory down.
    solid.reset();

    // An agent standing at height y fills y .. y + agentHeight, so any floor up to that far
    // below an obstacle is blocked by it. Marking before the erosion keeps agents a radius away.
    for (const NavBox& o : obstacles) {
        // With agentHeight 1.8, an obstacle whose bottom is at 1.5 blocks floors from -0.3 up,
        // while one starting at 3 leaves a floor at 0 open.
        Vec3 lo = o.center - o.size * 0.5f;
        Vec3 hi = o.center + o.size * 0.5f;
        float omin[3] = {lo.x, lo.y - settings.agentHeight, lo.z};
        float omax[3] = {hi.x, hi.y, hi.z};
        rcMarkBoxArea(&ctx, omin, omax, RC_NULL_AREA, *chf);
    }
    // Shrinks the floor by the radius, so afterwards an agent can be treated as a point. The
    // regions below are grown from the distance field, which therefore has to be built after this
    // and before them.
    Require(rcErodeWalkableArea(&ctx, walkableRadius, *chf), ctx, "rcErodeWalkableArea");
    Require(rcBuildDistanceField(&ctx, *chf), ctx, "rcBuildDistanceField");
    // Both limits are areas in cells: isolated regions under the first are dropped, and regions
    // under the second are merged into neighbours where possible. At a cell size of 0.25 they are
    // 4 and 25 square metres.
    constexpr int kMinRegionCells = 8 * 8;
    constexpr int kMergeRegionCells = 20 * 20;
    Require(rcBuildRegions(&ctx, *chf, 0, kMinRegionCells, kMergeRegionCells), ctx,
            "rcBuildRegions");

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    constexpr float kMaxEdgeError = 1.3f;   // cells
    constexpr float kMaxEdgeLength = 12.f;  // metres
    Require(contours && rcBuildContours(&ctx, *chf, kMaxEdgeError,
                                        static_cast<int>(kMaxEdgeLength / cs), *contours),
            ctx, "rcBuildContours");
    RecastPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    Require(poly && rcBuildPolyMesh(&ctx, *contours, kMaxVertsPerPoly, *poly), ctx,
            "rcBuildPolyMesh");
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Heights are sampled about every six cells, and the surface may stray from the floor by about
    // one cell height.
    Require(detail && rcBuildPolyMeshDetail(&ctx, *poly, *chf, cs * 6.f, ch, *detail), ctx,
            "rcBuildPolyMeshDetail");
    // Recast can finish all its steps without producing a polygon, so an empty result needs its
    // own check.
    if (poly->npolys == 0)
        Fail("nothing walkable is left once the agent radius and the obstacles are taken off");

    // A polygon without flags is passed over by the query filter, so without this loop no query
    // would find anything.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    // Recast lifts the detail surface one cell above the spans it sampled; put it back down so
    // feet stand on the floor rather than a cell above it.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < detail->nverts; ++i) {
        float* v = &detail->verts[i * 3];
        v[1] -= ch;
        lo = glm::min(lo, Vec3(v[0], v[1], v[2]));
        hi = glm::max(hi, Vec3(v[0], v[1], v[2]));
    }

    // The polygon vertices are in cells and become world positions through bmin, cs and ch. The
    // agent's height, radius and climb go in as world units here, not as the cell counts used
    // above.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // The data is packed into one new buffer, so the Recast meshes may go when Build returns.
    // Detour refuses meshes whose vertex count does not fit 16 bits, which the counts in the
    // message help to spot.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        Fail(fmt::format("dtCreateNavMeshData failed ({} polygons, {} vertices)", poly->npolys,
                         poly->nverts));

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->mesh_.reset(dtAllocNavMesh());
    if (!mesh->mesh_) {
        dtFree(data);
        Fail("dtAllocNavMesh failed");
    }
    // Once init succeeds, DT_TILE_FREE_DATA makes the mesh the owner of the buffer. Until then it
    // belongs to this function, hence the dtFree on both failure paths.
    if (dtStatusFailed(mesh->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail("dtNavMesh::init failed");
    }
    mesh->query_.reset(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh, so it has to be initialised after it and again
    // if the mesh were ever replaced.
    if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_.get(), kMaxQueryNodes)))
        Fail("dtNavMeshQuery::init failed");
    mesh->settings_ = settings;
    mesh->polygons_ = poly->npolys;
    // Taken from the lowered detail vertices, so these bounds lie at floor level.
    mesh->boundsMin_ = lo;
    mesh->boundsMax_ = hi;
    return mesh;
}

NavMesh::~NavMesh() = default;

// Searches a box reaching halfExtents to each side of p. out may be null when only the yes or no
// matters, and it is left untouched on failure.
bool NavMesh::ClosestPoint(Vec3 p, Vec3* out, Vec3 halfExtents) const {
    if (!Finite(p)) return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box holds no polygon, so the status
    // alone is not enough.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, nearest)) ||
        !ref)
        return false;
    if (out) *out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Works in two stages: a chain of neighbouring polygons first, then the corners of the shortest
// line pulled through it. The result is empty when either point is not finite or has no mesh
// nearby, or when a search fails. A path that is not empty may still end short of the goal, so a
// caller that must arrive has to compare its last point.
std::vector<Vec3> NavMesh::FindPath(Vec3 from, Vec3 to) const {
    if (!Finite(from) || !Finite(to)) return {};
    dtQueryFilter filter;
    const float* ext = &kSearchHalfExtents.x;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, ext, &filter, &startRef, start)) ||
        !startRef)
        return {};
    if (dtStatusFailed(query_->findNearestPoly(&to.x, ext, &filter, &endRef, end)) || !endRef)
        return {};

    // A route through more polygons than fit comes back cut off and is then handled like a partial
    // path.
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys.data(), &count,
                                        kMaxPathPolys)) ||
        count == 0)
        return {};
    // A partial path stops short of the goal: aim at the nearest point of its last polygon.
    if (polys[count - 1] != endRef) {
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], end, closest, nullptr)))
            rcVcopy(end, closest);
    }

    // Three floats for each corner, while flags and refs take one entry each; all three share the
    // capacity passed below.
    std::vector<float> corners(kMaxPathPolys * 3);
    std::vector<unsigned char> flags(kMaxPathPolys);
    std::vector<dtPolyRef> refs(kMaxPathPolys);
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys.data(), count, corners.data(),
                                                flags.data(), refs.data(), &ncorners,
                                                kMaxPathPolys)))
        return {};
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(ncorners));
    // The first corner is the snapped start, so a clear walk normally gives two points, start and
    // end.
    for (int i = 0; i < ncorners; ++i)
        path.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return path;
}

}  // namespace hr::platform
