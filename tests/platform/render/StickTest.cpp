#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace hr::platform {
namespace {

// Reference-sized screen, so the stick's radius of 170 is 170 pixels.
class Stick : public ::testing::Test {
protected:
    void SetUp() override { engine.Service<UiSystem>().SetScreenSize({1080, 1920}); }
    // One frame: what the game reads after the input phase.
    ControlsRecord Frame() {
        engine.Tick(1.f / 60.f);
        return controls.Record();
    }
    Engine engine;
    Controls& controls = engine.Service<Controls>();
    DeviceInput& input = engine.Service<DeviceInput>();
};

TEST_F(Stick, ATouchLowOnTheScreenThenADragGivesTheAxes) {
    const Vec2 start(300, 400);
    struct Case {
        Vec2 drag;
        Vec2 want;
    } cases[] = {
        {{85, 0}, {0.5f, 0.f}},            // half a radius to the right
        {{0, -170}, {0.f, -1.f}},          // a full radius down
        {{0, 600}, {0.f, 1.f}},            // far up: clamped to the disc
        {{400, 400}, {0.7071f, 0.7071f}},  // far on the diagonal: still length 1
        {{-34, 17}, {-0.2f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
        input.PointerDown(3, start);
        EXPECT_TRUE(input.Stick().Held());
        EXPECT_EQ(Frame().stick, Vec2(0.f));  // the press itself puts the centre there
        input.PointerMove(3, start + c.drag);
        ControlsRecord r = Frame();
        EXPECT_NEAR(controls.GetAxis("Horizontal"), c.want.x, 1e-3f);
        EXPECT_NEAR(controls.GetAxis("Vertical"), c.want.y, 1e-3f);
        EXPECT_FALSE(r.shotReleased);
        input.PointerUp(3, start + c.drag);
        r = Frame();
        EXPECT_TRUE(r.shotReleased);  // letting go of the primary touch is the shot
        EXPECT_EQ(r.stick, Vec2(0.f));
        EXPECT_FALSE(Frame().shotReleased);  // seen for one frame only
    }
}

TEST_F(Stick, ATouchHighUpMovesNothingButItsReleaseStillShoots) {
    input.PointerDown(1, {540, 1500});
    EXPECT_FALSE(input.Stick().Held());
    input.PointerMove(1, {900, 1700});
    EXPECT_EQ(Frame().stick, Vec2(0.f));
    // A second finger is not the primary touch: lifting it shoots nothing.
    input.PointerDown(2, {200, 300});
    input.PointerMove(2, {200, 470});
    EXPECT_NEAR(Frame().stick.y, 1.f, 1e-4f);
    input.PointerUp(2, {200, 470});
    EXPECT_FALSE(Frame().shotReleased);
    input.PointerUp(1, {900, 1700});
    EXPECT_TRUE(Frame().shotReleased);
}

TEST_F(Stick, KeysAndTheGamepadWriteTheSameRecord) {
    input.KeyDown("Right");
    input.KeyDown("W");
    ControlsRecord r = Frame();
    EXPECT_NEAR(r.stick.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(r.stick.y, 0.7071f, 1e-3f);
    EXPECT_TRUE(input.KeyWentDown("W"));
    Frame();
    EXPECT_FALSE(input.KeyWentDown("W"));
    EXPECT_TRUE(input.KeyHeld("W"));
    input.KeyUp("Right");
    input.KeyUp("W");
    input.KeyDown("Space");
    EXPECT_EQ(Frame().stick, Vec2(0.f));
    input.KeyUp("Space");
    EXPECT_TRUE(Frame().shotReleased);

    input.GamepadStick({0.f, 0.1f});  // inside the dead zone
    EXPECT_EQ(Frame().stick, Vec2(0.f));
    input.GamepadStick({-1.f, 0.f});
    EXPECT_NEAR(Frame().stick.x, -1.f, 1e-4f);
    input.GamepadButtonA(true);
    EXPECT_FALSE(Frame().shotReleased);
    input.GamepadButtonA(false);
    EXPECT_TRUE(Frame().shotReleased);
    // Hands at rest leave alone what another source wrote.
    input.GamepadStick({0.f, 0.f});
    Frame();
    controls.SetStick({0.3f, 0.f});
    EXPECT_NEAR(Frame().stick.x, 0.3f, 1e-6f);
}

TEST_F(Stick, APressOnAButtonIsTheButtonsNotTheSticksNorAShot) {
    auto& o = engine.GetScene().CreateObject("Pause");
    auto& l = o.AddComponent<RectLayout>();
    l.anchorMin = l.anchorMax = l.pivot = {0, 0};
    l.position = {100, 100};
    l.size = {300, 300};
    int clicks = 0;
    o.AddComponent<Button>().handler = [&] { ++clicks; };
    input.PointerDown(0, {200, 200});
    EXPECT_FALSE(input.Stick().Held());
    input.PointerUp(0, {200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Frame().shotReleased);
    input.PointerDown(0, {600, 200});  // off the button: the stick's, and its release shoots
    input.PointerUp(0, {600, 200});
    EXPECT_TRUE(Frame().shotReleased);
}

}  // namespace
}  // namespace hr::platform
