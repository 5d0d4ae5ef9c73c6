/*
 * Checks the particle simulation by itself, on a bare engine without bus or assets. Make() builds
 * an emitter with its settings in place, waking it starts the cycle, and Frames() moves time on in
 * steps of 1/60 s. Expected values follow from frame counts, so a change to kFrame or to a count
 * shifts what each check means. Settings a test leaves alone keep the component's defaults, and
 * some checks rely on those.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/particles/ParticleSystem.h"

namespace hr {
namespace {

using platform::ParticleSystem;
using platform::Vec3;

constexpr float kFrame = 1.f / 60.f;

// One emitter on its own object; settings are made before the object wakes.
class Emitter : public ::testing::Test {
protected:
    // The object stays off until setup has run, because waking it already emits a burst set for
    // time 0. Each call adds another emitter and points ps at the newest; the earlier ones stay in
    // the scene.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup) {
        engine.SetDrawn(true);  // particles move only in frames that are drawn
        auto& o = engine.GetScene().CreateObject("Emitter");
        o.SetActive(false);
        ps = &o.AddComponent<ParticleSystem>();
        setup(*ps);
        o.SetActive(true);
        return *ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }

    platform::Engine engine;
    ParticleSystem* ps = nullptr;
};

TEST_F(Emitter, BurstEmitsItsCountWhenSwitchedOn) {
    Make([](ParticleSystem& p) { p.bursts = {{0.f, 12}, {0.5f, 5}}; });
    // No frame has run yet, so the first burst comes from switching on. After 10 frames (0.17 s)
    // the second is not yet due; after 35 (0.58 s) it is, giving 12 + 5 = 17.
    EXPECT_EQ(ps->Particles().size(), 12u);
    Frames(10);
    EXPECT_EQ(ps->Particles().size(), 12u);
    Frames(25);  // past 0.5 s of the cycle
    EXPECT_EQ(ps->Particles().size(), 17u);
}

TEST_F(Emitter, RestsWhileNothingIsDrawn) {
    Make([](ParticleSystem& p) { p.bursts = {{0.5f, 5}}; });
    engine.SetDrawn(false);
    // 40 frames are 0.67 s, enough to pass the burst at 0.5 s if undrawn frames counted.
    Frames(40);
    EXPECT_TRUE(ps->Particles().empty());
    engine.SetDrawn(true);
    Frames(40);  // the cycle starts where it stood
    EXPECT_EQ(ps->Particles().size(), 5u);
}

TEST_F(Emitter, ParticlesAgeAndDie) {
    Make([](ParticleSystem& p) {
        p.bursts = {{0.f, 8}};
        p.duration = 0.1f;
        p.lifetime = {0.5f, 0.5f};
        p.startSize = {0.2f, 0.2f};
        p.endSize = {0.f, 0.f};
        p.startColor = {1.f, 0.f, 0.f, 1.f};
        p.endColor = {0.f, 0.f, 1.f, 0.f};
    });
    // 15 frames are 0.25 s, half of the 0.5 s lifetime, so size and colour stand midway between
    // start and end. 16 more make 0.52 s, past the end of life.
    Frames(15);
    ASSERT_EQ(ps->Particles().size(), 8u);
    const platform::Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.age, 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(p.lifetime, 0.5f);
    EXPECT_NEAR(p.size, 0.1f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_TRUE(ps->IsAlive());
    Frames(16);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Emitter, GravityPullsParticlesDown) {
    Make([](ParticleSystem& p) {
        p.bursts = {{0.f, 3}};
        p.startSpeed = {0.f, 0.f};
        p.gravity = 1.f;
        p.lifetime = {2.f, 2.f};
    });
    engine.GetScene().FindObject("Emitter")->GetTransform().SetPosition({0, 5, 0});
    // The burst already went off at the origin when the object woke, so the cycle has to start
    // again after the move to height 5.
    ps->Play();
    Frames(30);
    for (const platform::Particle& p : ps->Particles()) {
        EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.01f);
        // In half a second the fall is about 9.81 x 0.25 / 2 = 1.2 units, a little more than the 1
        // asked for.
        EXPECT_LT(p.position.y, 5.f - 1.f);
        EXPECT_FLOAT_EQ(p.position.x, 0.f);
    }
}

TEST_F(Emitter, StoppedLoopingSystemEmpties) {
    Make([](ParticleSystem& p) {
        p.looping = true;
        p.duration = 0.3f;
        p.rateOverTime = 60.f;
        p.lifetime = {0.2f, 0.4f};
    });
    Frames(120);  // many cycles: a loop never runs dry by itself
    EXPECT_GT(ps->Particles().size(), 5u);
    EXPECT_TRUE(ps->IsEmitting());
    ps->Stop();
    // Stop() ends emission but lets living particles finish. 25 frames are 0.42 s, just over the
    // longest lifetime of 0.4 s.
    EXPECT_TRUE(ps->IsAlive());
    Frames(25);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Emitter, StartDelayHoldsTheBurst) {
    Make([](ParticleSystem& p) {
        p.startDelay = 0.2f;
        p.bursts = {{0.f, 4}};
    });
    EXPECT_TRUE(ps->Particles().empty());
    // 11 frames are 0.18 s, short of the delay of 0.2 s; two more make 0.22 s.
    Frames(11);
    EXPECT_TRUE(ps->Particles().empty());
    Frames(2);
    EXPECT_EQ(ps->Particles().size(), 4u);
}

TEST_F(Emitter, SwitchingOffClearsAndOnRestarts) {
    Make([](ParticleSystem& p) { p.bursts = {{0.f, 6}}; });
    platform::SceneObject& o = ps->Object();
    o.SetActive(false);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->Particles().empty());
    o.SetActive(true);
    // 6 and not 12: the restart begins from an empty system.
    EXPECT_EQ(ps->Particles().size(), 6u);
}

TEST_F(Emitter, MaxParticlesCaps) {
    Make([](ParticleSystem& p) {
        p.bursts = {{0.f, 50}};
        p.maxParticles = 20;
    });
    EXPECT_EQ(ps->Particles().size(), 20u);
}

TEST_F(Emitter, DirectionsStayInsideTheCone) {
    struct Case {
        float cone;
    } cases[] = {{0.f}, {30.f}, {90.f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.cone);
        Make([&](ParticleSystem& p) {
            p.bursts = {{0.f, 200}};
            // The cap has to be at least the burst size, or it would cut down the sample of
            // directions.
            p.maxParticles = 200;
            p.startSpeed = {2.f, 2.f};
            p.direction = {0.f, 0.f, 1.f};
            p.coneAngle = c.cone;
        });
        float widest = 0.f;
        for (const platform::Particle& p : ps->Particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 2.f, 1e-3f);
            // For a speed of 2 along z, z / 2 is the cosine of the angle to the axis. Rounding can
            // push it just past 1, where acos gives NaN, hence the clamp; 57.2958 turns radians
            // into degrees.
            float off = std::acos(std::clamp(p.velocity.z / 2.f, -1.f, 1.f)) * 57.2958f;
            widest = std::max(widest, off);
        }
        EXPECT_LE(widest, c.cone + 0.1f);
        // The cone is used, not just its axis.
        if (c.cone > 0.f) {
            // coneAngle is measured from the axis to the edge: at 30 the widest particle must lie
            // between 24 and 30.1 degrees.
            EXPECT_GT(widest, c.cone * 0.8f);
        }
    }
}

TEST_F(Emitter, LocalParticlesRideAlongAndWorldOnesStayBehind) {
    struct Case {
        platform::ParticleSpace space;
        float expectedX;
    } cases[] = {{platform::ParticleSpace::Local, 5.f}, {platform::ParticleSpace::World, 0.f}};
    for (auto c : cases) {
        SCOPED_TRACE(static_cast<int>(c.space));
        Make([&](ParticleSystem& p) {
            p.bursts = {{0.f, 5}};
            p.startSpeed = {0.f, 0.f};
            p.lifetime = {5.f, 5.f};
            p.simulationSpace = c.space;
        });
        // The burst was emitted at the origin, and the particles have no speed of their own, so
        // any shift comes from the emitter. Particles() gives world positions in both modes.
        ps->GetTransform().SetPosition({5, 0, 0});
        Frames(1);
        for (const platform::Particle& p : ps->Particles())
            EXPECT_NEAR(p.position.x, c.expectedX, 1e-4f);
    }
}

TEST_F(Emitter, DistanceEmissionFillsTheEmittersPath) {
    Make([](ParticleSystem& p) {
        p.looping = true;
        p.rateOverDistance = 10.f;
        p.lifetime = {5.f, 5.f};
        p.startSpeed = {0.f, 0.f};
    });
    Frames(5);
    EXPECT_TRUE(ps->Particles().empty());  // standing still leaves nothing
    ps->GetTransform().SetPosition({2, 0, 0});
    Frames(1);
    // 2 units at 10 particles per unit make 20, all within a single frame.
    ASSERT_EQ(ps->Particles().size(), 20u);
    float lo = 9.f, hi = -9.f;
    for (const platform::Particle& p : ps->Particles()) {
        lo = std::min(lo, p.position.x);
        hi = std::max(hi, p.position.x);
    }
    EXPECT_LT(lo, 0.2f);  // spread from where it was to where it is, not bunched at the end
    EXPECT_NEAR(hi, 2.f, 1e-4f);
}

}  // namespace
}  // namespace hr
