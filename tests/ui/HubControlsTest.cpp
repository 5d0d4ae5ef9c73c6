#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "foundation/Config.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/TouchStick.h"
#include "platform/storage/SettingsStore.h"
#include "support/TempDir.h"
#include "ui/JoystickFocusController.h"
#include "ui/SoundOnOffBtn.h"
#include "ui/UiScene.h"

namespace hr::test {
namespace {

TEST(JoystickFocus, HighlightsLightTowardThePush) {
    struct Case {
        const char* push;
        float h, v;
        std::array<float, 4> want;  // top-right, top-left, bottom-right, bottom-left
    } cases[] = {
        {"rest", 0, 0, {0, 0, 0, 0}},
        {"right", 1, 0, {1, 0, 1, 0}},
        {"up-right", 0.7071f, 0.7071f, {1, 0, 0, 0}},
        {"half right", 0.5f, 0, {0.5f, 0, 0.5f, 0}},
        {"down-left", -0.7071f, -0.7071f, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        auto a = FocusAlphas(c.h, c.v);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], c.want[i], 1e-3f) << i;
    }
}

TEST(JoystickSetting, PlacesAndSizesTheStick) {
    struct Case {
        int place, size;
        bool fixed;
        float radius;
        float anchorX;  // of the area: the whole width when anywhere, else its corner
    } cases[] = {
        {0, 1, false, 170, 0},  // the default: anywhere low, as before
        {1, 0, true, 130, 0},   // fixed left, small
        {2, 2, true, 215, 1},   // fixed right, large
        {7, -3, true, 130, 1},  // out of range: the nearest setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << "/" << c.size);
        StickPlacement p = PlaceStick(c.place, c.size);
        EXPECT_EQ(p.fixed, c.fixed);
        EXPECT_FLOAT_EQ(p.radius, c.radius);
        EXPECT_FLOAT_EQ(p.anchorMin.x, c.anchorX);
        if (c.fixed) {
            // The home square lies on its own side of the screen and holds the whole stick.
            float centre = c.anchorX * 1080.f + p.position.x;
            EXPECT_EQ(centre < 540.f, c.anchorX == 0.f);
            EXPECT_GE(p.size.x, 2.f * p.radius);
        }
    }
}

// The shipped HUD's stick area on a phone-sized screen.
class StickArea : public UiScene {
protected:
    platform::TouchStick& Stick() { return engine.Service<platform::DeviceInput>().Stick(); }
    void Place(int place) {
        Settings().SetInt(Config::PP_StickPlace, place);
        At("HUD/Joystick").Get<JoystickPlacement>()->Setup();
        Tick();
    }
};

TEST_F(StickArea, FollowsTheSettingAndAnswersOnlyWhileTheHudShowsIt) {
    SetScreen({540, 960});
    engine.Service<platform::DeviceInput>();
    Tick();
    struct Case {
        int place;
        platform::Vec2 press;
        bool takes;
    } cases[] = {
        {0, {450, 100}, true},   // anywhere low
        {0, {270, 700}, false},  // too high
        {1, {80, 150}, true},    // the left home
        {1, {470, 150}, false},  // the right side is not the stick's when fixed left
        {2, {470, 150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << " " << c.press.x << "," << c.press.y);
        Place(c.place);
        bool took = Stick().Press(0, c.press, {540, 960});
        EXPECT_EQ(took, c.takes);
        if (took && c.place != 0) {
            EXPECT_EQ(Stick().Centre(), Stick().at);  // the fixed home
        }
        Stick().Release(0);
    }
    At("HUD/Joystick").SetActive(false);
    EXPECT_FALSE(Stick().Press(0, {270, 100}, {540, 960}));
}

TEST(SoundToggle, MutedStaysMutedAfterARestart) {
    TempDir dir;
    auto run = [&](bool click) {
        platform::EngineOptions o;
        o.dataDir = dir.Path();
        platform::Engine engine(o);
        auto& obj = engine.GetScene().CreateObject("Sound");
        auto& on = engine.GetScene().CreateObject("On", &obj.GetTransform());
        auto& off = engine.GetScene().CreateObject("Off", &obj.GetTransform());
        auto& t = obj.AddComponent<SoundOnOffBtn>();
        t.onOffIcons = {&on, &off};
        t.Setup();
        if (click) t.BtnClicked();
        return std::array<float, 3>{engine.Service<platform::AudioDevice>().MasterVolume(),
                                    on.IsActiveInHierarchy() ? 1.f : 0.f,
                                    off.IsActiveInHierarchy() ? 1.f : 0.f};
    };
    {
        platform::EngineOptions o;
        o.dataDir = dir.Path();
        platform::Engine first(o);
        first.Settings()->SetInt(Config::PP_Audio, 1);  // the launch default
    }
    EXPECT_EQ(run(false), (std::array<float, 3>{1, 1, 0}));
    EXPECT_EQ(run(true), (std::array<float, 3>{0, 0, 1}));   // muted
    EXPECT_EQ(run(false), (std::array<float, 3>{0, 0, 1}));  // still muted after the restart
    EXPECT_EQ(run(true), (std::array<float, 3>{1, 1, 0}));
    EXPECT_EQ(run(false), (std::array<float, 3>{1, 1, 0}));
}

}  // namespace
}  // namespace hr::test
