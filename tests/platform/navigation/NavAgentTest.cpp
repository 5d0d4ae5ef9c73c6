/*
 * Agents are walked over small courts by ticking an engine at a fixed step, and their positions,
 * speeds and path states are checked. A surface builds a mesh from boxes and hands it to the
 * engine's navigation world, which also holds the agents. A request for a destination is answered
 * at once, while the path and the movement come with later ticks. The other tests change the mesh,
 * the agent's fields or its position in between and check what survives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"

namespace hr::platform {
namespace {

constexpr float kDt = 1.f / 60.f;

// The court object sits at (0, 0, 0); its boxes are local to it.
NavMeshSurface& AddCourt(Engine& engine, Vec3 at = Vec3(0.f), bool withBlock = true) {
    // The position is set before the surface is added, because adding it builds the mesh from
    // where the object stands.
    SceneObject& o = engine.GetScene().CreateObject("court");
    o.GetTransform().SetPosition(at);
    std::vector<NavBox> block;
    // Boxes are a centre and full sizes: this one covers x from -1 to 1 and z from -2 to 2, and
    // stands on the floor.
    if (withBlock) block.push_back({{0.f, 0.5f, 0.f}, {2.f, 1.f, 4.f}});
    // The floor's top is at height 0, and it reaches 10 m either way along x and 6 m along z.
    return o.AddComponent<NavMeshSurface>(
        std::vector<NavBox>{{{0.f, -0.5f, 0.f}, {20.f, 1.f, 12.f}}}, block);
}

NavAgent& AddAgent(Engine& engine, Vec3 at, const char* name = "player") {
    SceneObject& o = engine.GetScene().CreateObject(name);
    // Placed first, so that the agent joins the world at its starting point and not at the origin.
    o.GetTransform().SetPosition(at);
    return o.AddComponent<NavAgent>();
}

// Degrees about the vertical axis: 0 facing +z, 90 facing +x. It jumps from 180 to -180, so
// differences have to go through WrapDegrees.
float Yaw(const Transform& t) {
    Vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Gives the short way round: a turn from 179 to -179 is a difference of -358, which becomes 2.
float WrapDegrees(float d) {
    while (d > 180.f) d -= 360.f;
    while (d < -180.f) d += 360.f;
    return d;
}

// Length on the floor plane, so the mesh may lie a little above or below the boxes without
// upsetting the distances.
float Flat(Vec3 v) {
    return std::hypot(v.x, v.z);
}

TEST(NavAgent, ReachesTheStoppingDistanceWithinItsLimits) {
    struct Case {
        float stoppingDistance, speed, acceleration, angularSpeed;
    } cases[] = {
        {0.f, 3.5f, 8.f, 120.f}, {0.5f, 3.5f, 8.f, 120.f}, {1.5f, 3.5f, 8.f, 120.f},
        {0.f, 5.f, 4.f, 360.f},  {1.f, 2.f, 20.f, 45.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stop " << c.stoppingDistance << " speed " << c.speed << " accel "
                     << c.acceleration << " turn " << c.angularSpeed);
        Engine engine;
        AddCourt(engine);
        // Facing +z, heading the other way round the block: it has to turn a lot.
        NavAgent& agent = AddAgent(engine, {-7.f, 0.f, 1.f});
        agent.stoppingDistance = c.stoppingDistance;
        agent.speed = c.speed;
        agent.acceleration = c.acceleration;
        agent.angularSpeed = c.angularSpeed;
        Transform& t = agent.GetTransform();
        t.SetRotation(LookRotation({0.f, 0.f, -1.f}));
        const Vec3 goal(7.f, 0.f, -1.f);
        ASSERT_TRUE(agent.SetDestination(goal));

        Vec3 lastVel = agent.Velocity();
        Vec3 lastPos = t.Position();
        float lastYaw = Yaw(t);
        float topSpeed = 0.f, topChange = 0.f, topTurn = 0.f;
        int settledFrames = 0;
        int frame = 0;
        // The agent must stand still for 30 frames in a row, half a second, so a momentary stop
        // doesn't end the run. The cap of 1200 frames is 20 seconds.
        for (; frame < 1200 && settledFrames < 30; ++frame) {
            engine.Tick(kDt);
            Vec3 vel = agent.Velocity();
            // The difference of the vectors, so a change of direction counts against the
            // acceleration as much as a change of speed. At 8 m/s² a frame allows 0.133 m/s.
            ASSERT_LE(glm::length(vel - lastVel), c.acceleration * kDt + 1e-3f)
                << "frame " << frame;
            ASSERT_LE(glm::length(vel), c.speed + 1e-3f) << "frame " << frame;
            // Checks the transform itself, which could jump even while the reported velocity keeps
            // to the limit. At 3.5 m/s a frame allows 0.058 m.
            ASSERT_LE(glm::distance(t.Position(), lastPos), c.speed * kDt + 1e-3f)
                << "frame " << frame;
            float yaw = Yaw(t);
            // At 120 degrees a second a frame allows 2 degrees.
            ASSERT_LE(std::abs(WrapDegrees(yaw - lastYaw)), c.angularSpeed * kDt + 0.01f)
                << "frame " << frame;
            topSpeed = std::max(topSpeed, glm::length(vel));
            topChange = std::max(topChange, glm::length(vel - lastVel));
            topTurn = std::max(topTurn, std::abs(WrapDegrees(yaw - lastYaw)));
            settledFrames = glm::length(vel) < 1e-3f ? settledFrames + 1 : 0;
            lastVel = vel;
            lastPos = t.Position();
            lastYaw = yaw;
        }
        ASSERT_GE(settledFrames, 30) << "still moving after " << frame << " frames";
        // The limits were reached, so the checks above did bite.
        EXPECT_GT(topSpeed, c.speed * 0.99f);
        EXPECT_GT(topChange, c.acceleration * kDt * 0.99f);
        EXPECT_GT(topTurn, c.angularSpeed * kDt * 0.99f);
        float left = Flat(t.Position() - goal);
        EXPECT_LE(left, c.stoppingDistance + 0.05f);
        // Has an effect only for the rows with a stopping distance; with 0 the bound is negative.
        EXPECT_GE(left, c.stoppingDistance - 0.05f) << "ran on past the stopping distance";
        EXPECT_NEAR(agent.RemainingDistance(), left, 0.05f);
        EXPECT_TRUE(agent.HasPath());
        EXPECT_FALSE(agent.PathPending());
    }
}

TEST(NavAgent, PathStateFollowsRequests) {
    Engine engine;
    NavMeshSurface& court = AddCourt(engine);
    NavAgent& agent = AddAgent(engine, {-6.f, 0.f, 0.f});
    Transform& t = agent.GetTransform();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), 0.f);

    const Vec3 goal(6.f, 0.f, 0.f);
    ASSERT_TRUE(agent.SetDestination(goal));
    // The request is accepted, but the path is not there before a tick has run.
    EXPECT_TRUE(agent.PathPending());
    EXPECT_NEAR(glm::distance(agent.Destination(), goal), 0.f, 0.05f);
    int frames = 0;
    // A few ticks at most, so a path that never comes fails the assertion below instead of looping
    // forever.
    while (agent.PathPending() && frames < 5) {
        engine.Tick(kDt);
        ++frames;
    }
    ASSERT_FALSE(agent.PathPending());
    ASSERT_TRUE(agent.HasPath());
    float along = 0.f;
    // The mesh is asked for the same path directly, and the sum of its legs is the length the
    // agent should report.
    std::vector<Vec3> path = court.Built()->FindPath(t.Position(), goal);
    for (size_t i = 1; i < path.size(); ++i) along += glm::distance(path[i - 1], path[i]);
    // The straight line is 12 m, so a longer path shows that the block is in the mesh.
    EXPECT_GT(along, 12.2f);  // round the block
    EXPECT_NEAR(agent.RemainingDistance(), along, 0.2f);

    // Halfway there the remaining distance has come down by what it walked.
    for (int i = 0; i < 90; ++i) engine.Tick(kDt);
    // Asked again from where the agent now stands, so the comparison doesn't depend on how far 90
    // ticks took it.
    path = court.Built()->FindPath(t.Position(), goal);
    along = 0.f;
    for (size_t i = 1; i < path.size(); ++i) along += glm::distance(path[i - 1], path[i]);
    EXPECT_NEAR(agent.RemainingDistance(), along, 0.2f);
    // The braking check below needs speed to lose: from near zero, one tick would end at 0 and not
    // at the expected difference.
    ASSERT_GT(glm::length(agent.Velocity()), 2.f);

    // Reset: no path, and it brakes rather than stopping dead.
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.f);
    // Without a path the destination reads as the agent's own position.
    EXPECT_EQ(agent.Destination(), t.Position());
    float speed = glm::length(agent.Velocity());
    engine.Tick(kDt);
    EXPECT_NEAR(glm::length(agent.Velocity()), speed - agent.acceleration * kDt, 0.02f);
    for (int i = 0; i < 60; ++i) engine.Tick(kDt);
    // Exactly zero, so braking ends in a stop and leaves no small drift. The next tick confirms
    // that the position holds too.
    EXPECT_EQ(glm::length(agent.Velocity()), 0.f);
    Vec3 rest = t.Position();
    engine.Tick(kDt);
    EXPECT_EQ(t.Position(), rest);

    // Warp: there at once, without path or speed, and it stays.
    ASSERT_TRUE(agent.SetDestination(goal));
    // Gets the agent moving again, so that Warp has a path and a speed to clear.
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    const Vec3 spot(5.f, 0.f, -4.f);
    ASSERT_TRUE(agent.Warp(spot));
    EXPECT_NEAR(glm::distance(t.Position(), spot), 0.f, 0.05f);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.Velocity(), Vec3(0.f));
    // Anything left of the old motion would carry the agent off the spot during these ticks.
    for (int i = 0; i < 10; ++i) engine.Tick(kDt);
    EXPECT_NEAR(glm::distance(t.Position(), spot), 0.f, 0.05f);
}

TEST(NavAgent, DestinationOffTheMeshSnapsOrIsRefused) {
    // The first target lies 1 m past the floor's edge at x = 10 and snaps to 9.5, since the mesh
    // keeps some distance from edges. The one on the block goes to the nearest side, x = 1, and
    // again a little beyond it. The refused ones are 20 m and 8 m away from the floor.
    struct Case {
        const char* name;
        Vec3 target;
        bool accepted;
        Vec3 snapped;
    } cases[] = {
        {"past the end line", {11.f, 0.f, 2.f}, true, {9.5f, 0.f, 2.f}},
        {"up in the air", {-3.f, 3.f, 4.f}, true, {-3.f, 0.f, 4.f}},
        {"on the obstacle", {0.4f, 1.f, 0.2f}, true, {1.45f, 0.f, 0.2f}},
        {"in the stands", {30.f, 0.f, 0.f}, false, {}},
        {"under the floor", {0.f, -8.f, 4.f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        AddCourt(engine);
        NavAgent& agent = AddAgent(engine, {-6.f, 0.f, 0.f});
        const Vec3 first(-6.f, 0.f, 3.f);
        // Gives the refused cases an earlier destination, which a failed request must leave in
        // place.
        ASSERT_TRUE(agent.SetDestination(first));
        engine.Tick(kDt);
        ASSERT_EQ(agent.SetDestination(c.target), c.accepted);
        if (!c.accepted) {
            // The earlier request stands.
            EXPECT_NEAR(glm::distance(agent.Destination(), first), 0.f, 0.05f);
            EXPECT_TRUE(agent.HasPath());
            continue;
        }
        Vec3 d = agent.Destination();
        EXPECT_NEAR(d.x, c.snapped.x, 0.2f);
        EXPECT_NEAR(d.y, c.snapped.y, 0.1f);
        EXPECT_NEAR(d.z, c.snapped.z, 0.2f);
        // Up to 10 seconds of walking: the snapped point must be one the agent can reach, not just
        // one that was accepted.
        for (int i = 0; i < 600 && agent.RemainingDistance() > 0.01f; ++i) engine.Tick(kDt);
        EXPECT_NEAR(Flat(agent.GetTransform().Position() - agent.Destination()), 0.f, 0.05f);
    }
}

TEST(NavAgent, ScriptMovesAreTakenUpNextFrame) {
    Engine engine;
    AddCourt(engine);
    NavAgent& agent = AddAgent(engine, {-6.f, 0.f, -4.f});
    Transform& t = agent.GetTransform();
    const Vec3 goal(6.f, 0.f, -4.f);
    ASSERT_TRUE(agent.SetDestination(goal));
    for (int i = 0; i < 20; ++i) engine.Tick(kDt);

    // Knocked back across the court, and a little off it.
    t.SetPosition({-8.f, 0.f, 7.f});
    engine.Tick(kDt);
    Vec3 p = t.Position();
    EXPECT_NEAR(p.x, -8.f, 0.2f);
    // Half a metre inside the edge, the same distance the mesh keeps elsewhere. The x stays near
    // -8, so the agent was not pulled back to where it had been walking.
    EXPECT_NEAR(p.z, 5.5f, 0.1f) << "back on the court's edge";
    // After a single tick the new path may still be pending, so either state will do.
    EXPECT_TRUE(agent.HasPath() || agent.PathPending()) << "still heading for the goal";
    EXPECT_NEAR(glm::distance(agent.Destination(), goal), 0.f, 0.05f);
    for (int i = 0; i < 600 && agent.RemainingDistance() > 0.01f; ++i) engine.Tick(kDt);
    EXPECT_NEAR(Flat(t.Position() - goal), 0.f, 0.05f);
}

TEST(NavAgent, SpeedAndAccelerationFollowTheFieldsAtRunTime) {
    Engine engine;
    AddCourt(engine, Vec3(0.f), false);
    NavAgent& agent = AddAgent(engine, {-9.f, 0.f, 0.f});
    ASSERT_TRUE(agent.SetDestination({9.f, 0.f, 0.f}));
    for (int i = 0; i < 60; ++i) engine.Tick(kDt);
    // The starting point for the steps below: with no block in the way, one second is enough to
    // reach full speed.
    ASSERT_NEAR(glm::length(agent.Velocity()), 3.5f, 0.01f);

    agent.speed = 1.f;
    agent.acceleration = 2.f;
    float before = glm::length(agent.Velocity());
    engine.Tick(kDt);
    // Slowing down to a new limit obeys the acceleration as well: 2 m/s² takes 0.033 m/s off in a
    // tick. From 3.5 to 1 m/s needs 1.25 s, or 75 ticks, and the 120 that follow cover it.
    EXPECT_NEAR(glm::length(agent.Velocity()), before - 2.f * kDt, 1e-3f);
    for (int i = 0; i < 120; ++i) engine.Tick(kDt);
    EXPECT_NEAR(glm::length(agent.Velocity()), 1.f, 1e-3f);

    agent.speed = 5.f;
    agent.acceleration = 10.f;
    // From 1 to 5 m/s at 10 m/s² takes 0.4 s, or 24 of these 30 ticks.
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_NEAR(glm::length(agent.Velocity()), 5.f, 1e-3f);
}

TEST(NavAgent, StoppedAgentBrakesAndKeepsItsPath) {
    Engine engine;
    AddCourt(engine, Vec3(0.f), false);
    NavAgent& agent = AddAgent(engine, {-9.f, 0.f, 0.f});
    ASSERT_TRUE(agent.SetDestination({9.f, 0.f, 0.f}));
    for (int i = 0; i < 60; ++i) engine.Tick(kDt);
    agent.SetStopped(true);
    for (int i = 0; i < 60; ++i) engine.Tick(kDt);
    EXPECT_EQ(glm::length(agent.Velocity()), 0.f);
    EXPECT_TRUE(agent.HasPath());
    float left = agent.RemainingDistance();
    // The path was 18 m long, so the agent stopped on the way and not by arriving.
    EXPECT_GT(left, 5.f);
    agent.SetStopped(false);
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    // No new request was made: the agent goes on along the path it kept.
    EXPECT_LT(agent.RemainingDistance(), left - 1.f);
}

TEST(NavAgent, FollowsTheMeshItIsGiven) {
    Engine engine;
    // No mesh yet: the agent waits.
    NavAgent& agent = AddAgent(engine, {3.f, 0.f, 1.f});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({4.f, 0.f, 1.f}));
    NavigationWorld& world = engine.Service<NavigationWorld>();
    // The world counts the agent even though it has no mesh to stand on.
    EXPECT_EQ(world.AgentCount(), 1u);
    EXPECT_EQ(world.Mesh(), nullptr);

    // A court whose object stands 100 m along x: its boxes move with it.
    NavMeshSurface& court = AddCourt(engine, {100.f, 0.f, 0.f});
    // Holds without a tick: the surface hands over its mesh as it is added.
    EXPECT_EQ(world.Mesh(), court.Built());
    EXPECT_FALSE(agent.IsOnNavMesh()) << "the agent is far from this court";
    // The agent stands about 87 m from the court's near edge, too far to be placed on it, so it
    // has to be put there.
    ASSERT_TRUE(agent.Warp({103.f, 0.f, 1.f}));
    ASSERT_TRUE(agent.SetDestination({108.f, 0.f, 1.f}));
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    float x = agent.GetTransform().Position().x;
    EXPECT_GT(x, 103.5f);

    // A new mesh takes over: the agent keeps its place and its destination.
    court.Object().SetActive(false);
    EXPECT_EQ(world.Mesh(), nullptr);
    EXPECT_FALSE(agent.IsOnNavMesh());
    engine.Tick(kDt);
    // Without a mesh a tick leaves the position alone, to the last bit.
    EXPECT_EQ(agent.GetTransform().Position().x, x);
    court.Object().SetActive(true);
    ASSERT_TRUE(agent.IsOnNavMesh());
    // SetDestination is not called again, so arriving shows that the destination outlived the time
    // without a mesh.
    for (int i = 0; i < 300 && agent.RemainingDistance() > 0.01f; ++i) engine.Tick(kDt);
    EXPECT_NEAR(agent.GetTransform().Position().x, 108.f, 0.05f);

    // Inactive agents leave the crowd.
    agent.Object().SetActive(false);
    // The count changes as the object is switched off, with no tick in between, and the same goes
    // for coming back.
    EXPECT_EQ(world.AgentCount(), 0u);
    EXPECT_FALSE(agent.IsOnNavMesh());
    agent.Object().SetActive(true);
    EXPECT_EQ(world.AgentCount(), 1u);
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST(NavAgent, TwoAgentsPassEachOther) {
    Engine engine;
    AddCourt(engine, Vec3(0.f), false);
    // Both walk the same line in opposite directions, so without avoidance they would meet head-on
    // at the centre.
    NavAgent& a = AddAgent(engine, {-6.f, 0.f, 0.f}, "home");
    NavAgent& b = AddAgent(engine, {6.f, 0.f, 0.f}, "away");
    ASSERT_TRUE(a.SetDestination({6.f, 0.f, 0.f}));
    ASSERT_TRUE(b.SetDestination({-6.f, 0.f, 0.f}));
    float closest = 100.f;
    for (int i = 0; i < 600; ++i) {
        engine.Tick(kDt);
        closest =
            std::min(closest, Flat(a.GetTransform().Position() - b.GetTransform().Position()));
    }
    // The distance is between centres, so the sum of the radii is where they touch. They may
    // overlap by up to 0.1 m.
    EXPECT_GT(closest, a.radius + b.radius - 0.1f);
    EXPECT_NEAR(Flat(a.GetTransform().Position() - Vec3(6.f, 0.f, 0.f)), 0.f, 0.1f);
    EXPECT_NEAR(Flat(b.GetTransform().Position() - Vec3(-6.f, 0.f, 0.f)), 0.f, 0.1f);
}

TEST(NavAgent, InstantiatedCopyIsAnAgentOfItsOwn) {
    Engine engine;
    AddCourt(engine, Vec3(0.f), false);
    NavAgent& agent = AddAgent(engine, {-6.f, 0.f, 0.f});
    agent.speed = 2.f;
    ASSERT_TRUE(agent.SetDestination({6.f, 0.f, 0.f}));
    engine.Tick(kDt);
    // Copied after a tick, when the original has a destination and is under way, so there is state
    // that must not come along.
    SceneObject& copy =
        engine.GetScene().Instantiate(agent.Object(), nullptr, {0.f, 0.f, 4.f}, IdentityQuat());
    NavAgent* twin = copy.Get<NavAgent>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(engine.Service<NavigationWorld>().AgentCount(), 2u);
    EXPECT_EQ(twin->speed, 2.f);
    EXPECT_TRUE(twin->IsOnNavMesh());
    // The fields are copied but the request is not, so the twin stays where it was put while the
    // original walks on.
    EXPECT_FALSE(twin->HasDestination());
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_NEAR(Flat(copy.GetTransform().Position() - Vec3(0.f, 0.f, 4.f)), 0.f, 1e-4f);
    // From -6, so the original covered at least half a metre and was not stopped by the copying.
    EXPECT_GT(agent.GetTransform().Position().x, -5.5f);
}

TEST(NavMeshSurface, RebuildSendsAgentsRoundANewObstacle) {
    Engine engine;
    NavMeshSurface& court = AddCourt(engine, Vec3(0.f), false);
    NavAgent& agent = AddAgent(engine, {-8.f, 0.f, 0.f});
    const Vec3 goal(8.f, 0.f, 0.f);
    ASSERT_TRUE(agent.SetDestination(goal));
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    // Kept only to compare addresses; it is not followed after the rebuild.
    const NavMesh* before = court.Built();

    // A crate dropped in its way, local to the court object.
    const NavBox crate{{0.f, 0.5f, 0.f}, {2.f, 1.f, 6.f}};
    court.obstacles = {crate};
    court.Rebuild();
    EXPECT_NE(court.Built(), before);
    EXPECT_EQ(engine.Service<NavigationWorld>().Mesh(), court.Built());
    // The request was made on the old mesh and has to carry over to the new one.
    ASSERT_TRUE(agent.HasDestination());
    float nearest = 100.f;
    for (int i = 0; i < 600 && agent.RemainingDistance() > 0.01f; ++i) {
        engine.Tick(kDt);
        Vec3 p = agent.GetTransform().Position();
        // How far the agent's centre is outside the crate along each axis, 0 within its span. At
        // (2, 0, 4) both are 1, a distance of 1.41; inside the crate it would be 0.
        float dx = std::max(std::abs(p.x) - 1.f, 0.f), dz = std::max(std::abs(p.z) - 3.f, 0.f);
        nearest = std::min(nearest, std::hypot(dx, dz));
    }
    EXPECT_GE(nearest, agent.radius - 0.1f);
    EXPECT_NEAR(Flat(agent.GetTransform().Position() - goal), 0.f, 0.05f);
}

// Every match builds the same court: the same boxes give the same mesh, and a surface going away
// takes the mesh only if nothing handed the world one since, the same one included.
TEST(NavMeshSurface, TheSameBoxesShareAMeshAndALeavingSurfaceKeepsItsSuccessors) {
    // Outlives the engine it came from and is used only as an address, to be compared with later
    // meshes.
    const NavMesh* first = nullptr;
    {
        Engine engine;
        first = AddCourt(engine).Built();
    }
    Engine engine;
    NavMeshSurface& old = AddCourt(engine);
    // The first engine is gone by now, so the sharing reaches across engines within the process.
    EXPECT_EQ(old.Built(), first);
    NavMeshSurface& next = AddCourt(engine);
    EXPECT_EQ(next.Built(), first);
    NavAgent& agent = AddAgent(engine, {-7.f, 0.f, 1.f});
    // Both surfaces gave the world the same mesh, so its address can't tell whether the leaving
    // one is still the latest. The world must know that the second handed it over later.
    old.Object().SetActive(false);
    NavigationWorld& world = engine.Service<NavigationWorld>();
    EXPECT_EQ(world.Mesh(), first);
    EXPECT_TRUE(agent.IsOnNavMesh());
    // The same boxes moved 1 m along z count as others, so position is part of what makes two
    // courts equal. This surface is now the latest to hand over a mesh.
    EXPECT_NE(AddCourt(engine, {0.f, 0.f, 1.f}).Built(), first) << "other boxes, another mesh";
    next.Object().SetActive(false);
    // The second surface had been replaced by the third, so its leaving takes nothing away.
    EXPECT_NE(world.Mesh(), nullptr);
}

TEST(NavMeshSurface, BadBoxesThrowAndLeaveTheMeshAsItWas) {
    Engine engine;
    NavMeshSurface& court = AddCourt(engine);
    const NavMesh* mesh = court.Built();
    ASSERT_NE(mesh, nullptr);
    // The block is already obstacles[0], so this one, with a negative height, is the obstacles[1]
    // of the message.
    court.obstacles.push_back({{3.f, 0.5f, 0.f}, {1.f, -1.f, 1.f}});
    try {
        court.Rebuild();
        ADD_FAILURE() << "rebuilt";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("obstacles[1].size must be positive"),
                  std::string::npos)
            << e.what();
    }
    // A rebuild that fails must do so before the world's mesh is exchanged, so agents keep the
    // ground they stand on.
    EXPECT_EQ(engine.Service<NavigationWorld>().Mesh(), mesh);

    SceneObject& other = engine.GetScene().CreateObject("bad court");
    // A size of 0 is refused like a negative one, here while the component is being added.
    EXPECT_THROW(other.AddComponent<NavMeshSurface>(std::vector<NavBox>{{{0, 0, 0}, {0, 1, 1}}}),
                 std::invalid_argument);
    EXPECT_EQ(engine.Service<NavigationWorld>().Mesh(), mesh);

    // One with no boxes yet builds nothing until asked.
    auto& empty = engine.GetScene().CreateObject("later").AddComponent<NavMeshSurface>();
    EXPECT_EQ(empty.Built(), nullptr);
    EXPECT_EQ(engine.Service<NavigationWorld>().Mesh(), mesh);
    // Asking for a build without boxes is an error, not an empty mesh.
    EXPECT_THROW(empty.Rebuild(), std::invalid_argument);
}

TEST(NavAgent, RefusesMoreAgentsThanTheWorldHolds) {
    Engine engine;
    AddCourt(engine, Vec3(0.f), false);
    // One metre apart, from x = -8 to 7 along z = 0. The extra agent gets a free place at z = 3,
    // so it is the number that has it refused and not a lack of room.
    for (int i = 0; i < NavigationWorld::kMaxAgents; ++i)
        AddAgent(engine, {-8.f + static_cast<float>(i), 0.f, 0.f});
    try {
        AddAgent(engine, {0.f, 0.f, 3.f}, "extra");
        ADD_FAILURE() << "a 17th agent was taken";
    } catch (const std::invalid_argument& e) {
        // The message must give the object's name in quotes and the limit, so whoever reads it can
        // tell which agent was one too many.
        EXPECT_NE(std::string(e.what()).find("\"extra\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("16"), std::string::npos) << e.what();
    }
    // The refused agent must leave no entry behind in the world.
    EXPECT_EQ(engine.Service<NavigationWorld>().AgentCount(), 16u);
}

}  // namespace
}  // namespace hr::platform
