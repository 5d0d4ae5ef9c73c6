/*
 * Checks how engine ticks turn frame time into game time, fixed physics steps and a frame rate,
 * and when a new service joins the engine's passes. The tests tick the engine by hand with chosen
 * frame lengths, so the expected counts can be worked out on paper. Small components and services
 * count the calls they receive, and those counts are compared after ticking.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace hr::platform {
namespace {

class StepCounter : public Component {
public:
    int steps = 0;
    float stepDelta = 0.f;
    void OnPhysicsStep() override {
        ++steps;
        // Read inside a step, the delta is the fixed step length, not the frame's.
        stepDelta = GetTime().DeltaTime();
    }
};

TEST(FrameLoop, FixedStepsFollowGameTime) {
    // Steps are seconds * scale / 0.02: 1 s at scale 1.3 gives 65, whether cut into 30 or 60
    // frames.
    struct Case {
        float scale;
        int fps;
        float seconds;
        int steps;
    } cases[] = {
        {1.0f, 60, 1.f, 50},  {1.3f, 60, 1.f, 65}, {2.0f, 60, 1.f, 100},  {1.3f, 30, 1.f, 65},
        {1.3f, 60, 3.f, 195}, {0.0f, 60, 1.f, 0},  {1.0f, 144, 2.f, 100},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.fps << " fps");
        Engine engine;
        engine.GetTime().SetTimeScale(c.scale);
        auto& counter = engine.GetScene().CreateObject("c").AddComponent<StepCounter>();
        // The cast truncates, so adding 0.5 rounds to the nearest whole frame.
        int frames = static_cast<int>(c.seconds * c.fps + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(1.f / c.fps);
        EXPECT_EQ(counter.steps, c.steps);
        EXPECT_NEAR(engine.GetTime().GameTime(), c.seconds * c.scale, 1e-4f);
        EXPECT_NEAR(engine.GetTime().RealTime(), c.seconds, 1e-4f);
        // At scale 0 no step runs and stepDelta is never written.
        if (c.steps) {
            EXPECT_FLOAT_EQ(counter.stepDelta, 0.02f);
        }
    }
}

TEST(FrameLoop, LongFrameIsCappedInGameTime) {
    Engine engine;
    engine.GetTime().SetTimeScale(1.f);
    auto& counter = engine.GetScene().CreateObject("c").AddComponent<StepCounter>();
    engine.Tick(0.f);
    engine.Tick(2.f);  // a stall
    EXPECT_NEAR(engine.GetTime().DeltaTime(), 1.f / 3.f, 1e-6f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 2.f);
    // The capped third of a second holds 16 whole steps of 0.02 s (0.32 s); the rest is too short
    // for a 17th.
    EXPECT_EQ(counter.steps, 16);
}

TEST(FrameLoop, CountsFramesOverEachSecond) {
    Engine engine;
    EXPECT_EQ(engine.GetTime().FrameRate(), 60);  // the target until a second has passed
    for (int i = 0; i < 40; ++i) engine.Tick(1.f / 40.f);
    EXPECT_EQ(engine.GetTime().FrameRate(), 40);
    // The earlier 40 must not blend into the new second's rate, while the frame count runs on to
    // 70.
    for (int i = 0; i < 30; ++i) engine.Tick(1.f / 30.f);
    EXPECT_EQ(engine.GetTime().FrameRate(), 30);
    EXPECT_EQ(engine.GetTime().FrameCount(), 70u);
}

// Services made while the engine walks its services, as a scene build does.
struct LateService : EngineSystem {
    explicit LateService(Engine&) {}
    int Order() const override { return -100; }  // sorts in front of the one that made it
    void SceneActivation(Engine&) override { ++activations; }
    int activations = 0;
};
struct MakerService : EngineSystem {
    explicit MakerService(Engine&) {}
    int Order() const override { return 50; }
    void SceneActivation(Engine& e) override {
        ++activations;
        e.Service<LateService>();
    }
    int activations = 0;
};

TEST(FrameLoop, AServiceMadeDuringAPassJoinsTheNextOne) {
    Engine engine;
    auto& maker = engine.Service<MakerService>();
    engine.Tick(1.f / 60.f);
    // Adding a service that sorts in front mid-pass must neither run the maker twice nor reach the
    // newcomer yet.
    EXPECT_EQ(maker.activations, 1);
    auto* late = engine.FindService<LateService>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->activations, 0);
    engine.Tick(1.f / 60.f);
    EXPECT_EQ(maker.activations, 2);
    EXPECT_EQ(late->activations, 1);
}

}  // namespace
}  // namespace hr::platform
