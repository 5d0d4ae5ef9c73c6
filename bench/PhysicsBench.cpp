/*
 * Times a single Bullet step on a hand-built court, without loading any game assets. One function
 * lays out static boxes and spheres, trigger volumes, a dynamic ball and two characters, and the
 * benchmark then steps that world at a fixed 0.02 s. State carries over from one iteration to the
 * next, so the ball and characters keep moving while the time is taken.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hr::platform {
namespace {

SceneObject& Box(Scene& s, const char* name, Vec3 at, Vec3 size, bool trigger = false) {
    auto& o = s.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& b = o.AddComponent<BoxCollider>();
    b.SetSize(size);
    if (trigger) b.SetTrigger(true);
    return o;
}

// A floor, two hoops of boxes and spheres, a bouncing ball, two characters and ten triggers.
void BuildCourt(Scene& s) {
    Box(s, "Floor", {0, -0.5f, 0}, {16, 1, 28}).tag = "Ground";
    for (float side : {-1.f, 1.f}) {
        Box(s, "BackBoard", {0, 3.4f, side * 12.2f}, {1.8f, 1.1f, 0.05f}).tag = "BackBoard";
        for (int i = 0; i < 8; ++i) {
            // Eight spheres sit 45 degrees apart on a circle of radius 0.23. With spheres of
            // radius 0.02 the opening is 0.42 wide, enough for the ball's 0.24 diameter.
            float a = i * 3.14159f / 4.f;
            auto& rim = s.CreateObject("Rim");
            rim.tag = "Hoop";
            rim.GetTransform().SetPosition(
                {0.23f * std::cos(a), 3.05f, side * 11.7f + 0.23f * std::sin(a)});
            rim.AddComponent<SphereCollider>().SetRadius(0.02f);
        }
        Box(s, "RimVolume", {0, 3.1f, side * 11.7f}, {0.4f, 0.1f, 0.4f}, true);
        Box(s, "ScoreVolume", {0, 2.9f, side * 11.7f}, {0.3f, 0.1f, 0.3f}, true);
        Box(s, "Zone2", {0, 1, side * 10.f}, {6, 2, 4}, true);
        Box(s, "Zone5", {0, 1, side * 2.f}, {16, 2, 4}, true);
    }
    auto& ball = s.CreateObject("Ball");
    ball.tag = "Ball";
    ball.GetTransform().SetPosition({0, 2, 0});
    auto& bs = ball.AddComponent<SphereCollider>();
    bs.SetRadius(0.12f);
    bs.SetBounciness(0.8f);
    ball.AddComponent<RigidBody>().mass = 0.6f;
    for (float side : {-1.f, 1.f}) {
        auto& c = s.CreateObject("Character");
        c.GetTransform().SetPosition({side * 2.f, 0, 0});
        auto& col = c.AddComponent<SphereCollider>();
        col.SetRadius(0.95f);
        // Centre height equals the radius, so the sphere just touches the floor, whose top is at y
        // = 0.
        col.SetCenter({0, 0.95f, 0});
        auto& rb = c.AddComponent<RigidBody>();
        rb.mass = 20.f;
        // With height and rotation frozen, a character can slide across the floor but cannot fall,
        // hop or tip over.
        rb.constraints = kFreezePositionY | kFreezeRotation;
        auto& grab = s.CreateObject("Grab", &c.GetTransform());
        grab.GetTransform().SetLocalPosition({0, 1, 0.5f});
        auto& g = grab.AddComponent<SphereCollider>();
        g.SetRadius(0.5f);
        g.SetTrigger(true);
    }
}

void BM_PhysicsStepMatchCourt(benchmark::State& state) {
    Engine engine;
    BuildCourt(engine.GetScene());
    auto& world = engine.Service<PhysicsWorld>();
    // Untimed steps first, so that one-time work at the start stays out of the measurement.
    for (int i = 0; i < 5; ++i) world.PhysicsStep(engine, 0.02f);
    for (auto _ : state) world.PhysicsStep(engine, 0.02f);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_PhysicsStepMatchCourt);

}  // namespace
}  // namespace hr::platform
