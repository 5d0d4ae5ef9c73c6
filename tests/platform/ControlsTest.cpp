/*
 * Checks that a shot release lasts for a single frame while the stick keeps its position, by
 * having a component sample the controls on each tick.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Controls.h"

namespace hr::platform {
namespace {

// Records, each frame, what a reader of the controls saw.
class Reader : public Component {
public:
    std::vector<bool> releases;
    std::vector<float> horizontal;
    void OnFrame() override {
        auto& c = GetEngine().Service<Controls>();
        releases.push_back(c.ShotReleasedThisFrame());
        horizontal.push_back(c.GetAxis("Horizontal"));
    }
};

TEST(Controls, AReleaseIsSeenInOneFrameAndTheStickHolds) {
    Engine engine;
    auto& controls = engine.Service<Controls>();
    auto& r = engine.GetScene().CreateObject("r").AddComponent<Reader>();
    // This frame runs before any input and gives the leading false and 0. The release then shows
    // in the next tick alone, and the stick's 2 reads as 1.
    engine.Tick(1.f / 60.f);
    controls.SetStick({2.f, -0.5f});  // clamped to the stick's range
    controls.ReleaseShot();
    for (int i = 0; i < 3; ++i) engine.Tick(1.f / 60.f);
    EXPECT_EQ(r.releases, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(r.horizontal, (std::vector<float>{0.f, 1.f, 1.f, 1.f}));
    EXPECT_FLOAT_EQ(controls.GetAxis("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(controls.GetAxis("Jump"), 0.f);
}

}  // namespace
}  // namespace hr::platform
