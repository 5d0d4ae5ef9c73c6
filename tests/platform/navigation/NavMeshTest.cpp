/*
 * Builds navigation meshes out of boxes and checks the paths, bounds, snapped points and error
 * messages that come back. A box is given by its centre and its full size, with y up, so a floor
 * box centred at -0.5 and 1 high has its top at 0. Each test builds its own meshes and shares only
 * the constant court and two small measuring helpers. Inputs that differ only in numbers sit in a
 * local table, and a scoped trace names the failing row. Expected positions come from box edges
 * and the agent radius, with tolerances for the rounding to cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace hr::platform {
namespace {

// A 20 x 12 court whose floor is at y = 0.
const NavBox kCourt{{0.f, -0.5f, 0.f}, {20.f, 1.f, 12.f}};

// Horizontal distance from p to the footprint of box b; 0 inside it.
float DistanceToFootprint(Vec3 p, const NavBox& b) {
    // Each axis gives how far p lies beyond the half size, and the clamp to 0 makes points level
    // with the box count only the other axis. For a box 2 wide and 4 deep at the origin, p = (2,
    // 0, 0) gives dx = 2 - 1 = 1 and dz = 0, so the distance is 1. Height is ignored.
    float dx = std::max(std::abs(p.x - b.center.x) - b.size.x * 0.5f, 0.f);
    float dz = std::max(std::abs(p.z - b.center.z) - b.size.z * 0.5f, 0.f);
    return std::hypot(dx, dz);
}

// Starting at the second point makes an empty or one-point path come out as 0.
float Length(const std::vector<Vec3>& path) {
    float total = 0.f;
    for (size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
    return total;
}

TEST(NavMesh, PathGoesAroundAnObstacleKeepingTheRadius) {
    struct Case {
        const char* name;
        NavBox obstacle;
        Vec3 from, to;
    } cases[] = {
        {"block in the middle",
         {{0.f, 0.5f, 0.f}, {2.f, 1.f, 4.f}},
         {-6.f, 0.f, 0.f},
         {6.f, 0.f, 0.f}},
        {"long wall", {{0.f, 1.f, 1.f}, {0.6f, 2.f, 8.f}}, {-5.f, 0.f, 1.f}, {5.f, 0.f, 1.f}},
        {"off-centre block, diagonal run",
         {{1.f, 0.5f, -1.f}, {3.f, 1.f, 3.f}},
         {-5.f, 0.f, -4.f},
         {6.f, 0.f, 2.f}},
        {"along z", {{0.f, 0.5f, 0.f}, {6.f, 1.f, 1.f}}, {0.5f, 0.f, -4.f}, {-0.5f, 0.f, 4.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults are kept in a variable because the checks below derive their limits from
        // the same radius and cell size.
        NavBuildSettings settings;
        auto mesh = NavMesh::Build({kCourt}, {c.obstacle}, settings);
        std::vector<Vec3> path = mesh->FindPath(c.from, c.to);
        // Start, at least one corner and the goal make three. The assert also guards front() and
        // back(), which are undefined on an empty vector.
        ASSERT_GE(path.size(), 3u) << "a straight run would cross the obstacle";
        EXPECT_NEAR(glm::distance(path.front(), c.from), 0.f, 0.01f);
        EXPECT_NEAR(glm::distance(path.back(), c.to), 0.f, 0.01f);
        // Recast measures the radius in whole cells.
        const float tolerance = settings.cellSize;
        for (size_t i = 0; i < path.size(); ++i) {
            EXPECT_GE(DistanceToFootprint(path[i], c.obstacle), settings.agentRadius - tolerance)
                << "corner " << i << " at (" << path[i].x << ", " << path[i].z << ")";
            EXPECT_NEAR(path[i].y, 0.f, 0.01f);
        }
        // Legs cut the rounded corners of the inflated obstacle by about the edge
        // simplification, a cell or so, and never touch the obstacle itself.
        for (size_t i = 1; i < path.size(); ++i)
            for (float t = 0.f; t <= 1.f; t += 0.05f)
                EXPECT_GE(DistanceToFootprint(glm::mix(path[i - 1], path[i], t), c.obstacle),
                          settings.agentRadius - 2.f * settings.cellSize)
                    << "leg " << i << " at " << t;
        // A detour must be longer than the straight line between the ends, which catches a path
        // that gains corners without going round anything.
        EXPECT_GT(Length(path), glm::distance(c.from, c.to) + 0.1f);
    }
}

TEST(NavMesh, OpenCourtGivesTheStraightLine) {
    auto mesh = NavMesh::Build({kCourt}, {});
    std::vector<Vec3> path = mesh->FindPath({-8.f, 0.f, -4.f}, {8.f, 0.f, 4.f});
    ASSERT_EQ(path.size(), 2u);
    // The run spans 16 in x and 8 in z, about 17.89 m in all.
    EXPECT_NEAR(Length(path), std::hypot(16.f, 8.f), 0.05f);
    EXPECT_GT(mesh->PolygonCount(), 0);
}

TEST(NavMesh, MeshKeepsTheRadiusFromTheCourtEdges) {
    NavBuildSettings settings;
    // A radius other than the default shows that the setting reaches the mesh; the other tests
    // here expect a margin of 0.4.
    settings.agentRadius = 0.6f;
    auto mesh = NavMesh::Build({kCourt}, {}, settings);
    // The court reaches from -10 to 10 in x and -6 to 6 in z, so the mesh should start near x =
    // -9.4. Together with the check further down, the accepted range is -9.45 to -9.15.
    EXPECT_GE(mesh->BoundsMin().x, -10.f + 0.6f - 0.05f);
    EXPECT_LE(mesh->BoundsMax().x, 10.f - 0.6f + 0.05f);
    EXPECT_GE(mesh->BoundsMin().z, -6.f + 0.6f - 0.05f);
    EXPECT_LE(mesh->BoundsMax().z, 6.f - 0.6f + 0.05f);
    // ...and not much more than that.
    EXPECT_LE(mesh->BoundsMin().x, -10.f + 0.6f + 0.25f);
    EXPECT_GE(mesh->BoundsMax().z, 6.f - 0.6f - 0.25f);
}

TEST(NavMesh, ClosestPointSnapsWithinTheSearchBox) {
    // The block reaches 1 m from the origin and the radius adds 0.4, so the hole in the mesh ends
    // at 1.4. The point inside it sits at z = 0.3 rather than 0 so that one edge, z = 1.4, is
    // clearly the nearest.
    auto mesh = NavMesh::Build({kCourt}, {{{0.f, 0.5f, 0.f}, {2.f, 1.f, 2.f}}});
    struct Case {
        const char* name;
        Vec3 p;
        bool found;
        Vec3 want;
        float tolerance;
    } cases[] = {
        {"on the floor", {3.f, 0.f, 2.f}, true, {3.f, 0.f, 2.f}, 0.02f},
        {"above the floor", {3.f, 1.5f, 2.f}, true, {3.f, 0.f, 2.f}, 0.05f},
        {"past the side line", {4.f, 0.f, 7.f}, true, {4.f, 0.f, 5.6f}, 0.2f},
        {"inside the obstacle", {0.f, 0.f, 0.3f}, true, {0.f, 0.f, 1.4f}, 0.2f},
        {"far outside", {40.f, 0.f, 0.f}, false, {}, 0.f},
        {"far below", {0.f, -9.f, 3.f}, false, {}, 0.f},
        {"not a number", {std::nanf(""), 0.f, 0.f}, false, {}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value is far from every expected point, so a call that reports success without
        // writing the result fails.
        Vec3 out(-99.f);
        ASSERT_EQ(mesh->ClosestPoint(c.p, &out), c.found);
        if (c.found) {
            EXPECT_NEAR(out.x, c.want.x, c.tolerance);
            EXPECT_NEAR(out.y, c.want.y, 0.1f);
            EXPECT_NEAR(out.z, c.want.z, c.tolerance);
        }
    }
}

TEST(NavMesh, UnreachableGoalEndsAtTheClosestReachablePoint) {
    // Two courts with a gap between them that nobody can step over.
    NavBox left{{-6.f, -0.5f, 0.f}, {8.f, 1.f, 6.f}};
    // The left court ends at x = -2 and the right one begins at x = 2, which leaves a gap of 4 m.
    NavBox right{{6.f, -0.5f, 0.f}, {8.f, 1.f, 6.f}};
    auto mesh = NavMesh::Build({left, right}, {});
    std::vector<Vec3> path = mesh->FindPath({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f});
    ASSERT_FALSE(path.empty());
    // The path stops at the left court's edge less the agent radius, -2 - 0.4 = -2.4.
    EXPECT_NEAR(path.back().x, -2.f - 0.4f, 0.25f);
    EXPECT_NEAR(path.back().z, 0.f, 0.25f);
    // A goal 30 m up has no mesh near it, and that gives no path at all, unlike a goal on a
    // separate piece of mesh, which gives a partial one.
    EXPECT_TRUE(mesh->FindPath({-8.f, 0.f, 0.f}, {0.f, 30.f, 0.f}).empty());
}

TEST(NavMesh, LowObstacleBlocksButHighOneLetsAgentsUnder) {
    // Agents are 1.8 m tall: a bar at 1 m blocks the way, a beam at 2.5 m does not.
    struct Case {
        const char* name;
        float bottom;
        bool blocks;
    } cases[] = {{"bar", 1.f, true}, {"beam", 2.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half the 0.5 m thickness is added so that bottom is the underside: the bar fills 1 to
        // 1.5 m. The depth of 12 spans the whole court and leaves no way round.
        NavBox beam{{0.f, c.bottom + 0.25f, 0.f}, {1.f, 0.5f, 12.f}};
        auto mesh = NavMesh::Build({kCourt}, {beam});
        std::vector<Vec3> path = mesh->FindPath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
        ASSERT_FALSE(path.empty());
        // A blocked route still returns a path that ends short, so arrival is judged by the last
        // point and not by whether a path exists.
        bool arrived = glm::distance(path.back(), Vec3(5.f, 0.f, 0.f)) < 0.05f;
        EXPECT_EQ(arrived, !c.blocks);
    }
}

TEST(NavMesh, BadInputIsRejectedWithTheReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavBuildSettings noCell;
    noCell.cellSize = 0.f;
    NavBuildSettings wall;
    // The limit itself is refused: the slope has to stay below 90.
    wall.agentMaxSlope = 90.f;
    NavBuildSettings shortAgent;
    shortAgent.agentHeight = -1.f;
    struct Case {
        const char* name;
        std::vector<NavBox> walkable, obstacles;
        NavBuildSettings settings;
        // Only a part of the exception text, so a row can name the field and leave out the rest.
        const char* message;
    } cases[] = {
        {"no walkable box", {}, {}, {}, "no walkable boxes"},
        {"negative size", {{{0, 0, 0}, {4, -1, 4}}}, {}, {}, "walkable[0].size must be positive"},
        {"zero size second box",
         {kCourt, {{0, 0, 0}, {0, 1, 1}}},
         {},
         {},
         "walkable[1].size must be positive"},
        {"flat obstacle", {kCourt}, {{{0, 0, 0}, {1, 0, 1}}}, {}, "obstacles[0].size"},
        {"NaN centre", {{{nan, 0, 0}, {1, 1, 1}}}, {}, {}, "walkable[0].center must be finite"},
        {"zero cell size", {kCourt}, {}, noCell, "settings.cellSize must be positive"},
        {"vertical slope", {kCourt}, {}, wall, "settings.agentMaxSlope must be below 90"},
        {"negative height", {kCourt}, {}, shortAgent, "settings.agentHeight must be positive"},
        {"too big for the cell size", {{{0, 0, 0}, {1000, 1, 10}}}, {}, {}, "cells"},
        {"smaller than the agent", {{{0, 0, 0}, {0.5f, 1, 0.5f}}}, {}, {}, "nothing walkable"},
        {"covered by an obstacle", {kCourt}, {{{0, 1, 0}, {21, 1, 13}}}, {}, "nothing walkable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            NavMesh::Build(c.walkable, c.obstacles, c.settings);
            // Reached only when Build returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "built";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace hr::platform
