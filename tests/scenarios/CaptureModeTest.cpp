/*
 * Drives the capture mode through its on-screen buttons on the shipped level. The one test starts
 * the mode, then steps the court, the player's look and the opponent's look, letting a fresh level
 * build after each press, and finally toggles the music. The capture component has to survive
 * these reloads, while the chosen indices live in globals that the new level must respect. Those
 * globals outlast a test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "flow/CourtSetupController.h"
#include "flow/MarkettingUI.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "presentation/Effects.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

class CaptureMode : public test::OnShippedAssets<> {
protected:
    void SetUp() override {
        OnShippedAssets::SetUp();
        GlobalVariables::ResetMatch();
        // Cleared on both sides of the test, so that the mode neither leaks in from an earlier
        // test nor out to a later one.
        GlobalVariables::marketingUI = false;
    }
    void TearDown() override {
        GlobalVariables::marketingUI = false;
        OnShippedAssets::TearDown();
    }
    // Runs until a fresh "Level" has been built and has run a second.
    void FreshLevel() {
        // Waits at most 300 frames, five seconds, for the court controller to appear, and gives up
        // early when the capture component is gone.
        for (int i = 0; i < 300 && engine.GetScene().Find<MarkettingUI>() &&
                        !engine.GetScene().Find<CourtSetupController>();
             ++i)
            engine.Tick(1.f / 60.f);
        for (int i = 0; i < 60; ++i) engine.Tick(1.f / 60.f);
    }
    platform::Button& Press(const char* handler) {
        for (platform::Button* b : engine.GetScene().FindAll<platform::Button>())
            if (b->onClick == handler && b->IsActiveAndEnabled()) return *b;
        // The function must return a reference, so a miss is recorded as a failure and an
        // unattached static button is handed back; the test carries on.
        ADD_FAILURE() << "no capture button " << handler;
        static platform::Button none;
        return none;
    }
    static platform::EngineOptions Options(const test::TempDir& d) {
        platform::EngineOptions o;
        o.dataDir = d.Path();
        o.seed = 5;
        o.seeded = true;
        return o;
    }
    test::TempDir dir;
    // Declared after dir, so the folder exists before the engine opens it and is removed only
    // after the engine is gone.
    platform::Engine engine{Options(dir)};
};

TEST_F(CaptureMode, ButtonsOnEverySceneStepTheLooksAndKeepTheCourt) {
    auto& input = engine.Service<platform::DeviceInput>();  // as the window makes it
    platform::Scenes::Load(engine, "Level");
    MarkettingUI::Start(engine);
    FreshLevel();
    auto* capture = engine.GetScene().Find<MarkettingUI>();
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(GlobalVariables::marketingUI);
    // The real stick is drawn invisible and still answers.
    ASSERT_TRUE(capture->originalJoystickCanvas);
    EXPECT_EQ(capture->originalJoystickCanvas->alpha, 0.f);
    auto& stick = input.Stick();
    EXPECT_EQ(stick.opacity, 0.f);
    input.PointerDown(0, {200, 150});
    engine.Tick(1.f / 60.f);
    EXPECT_TRUE(stick.Held());
    EXPECT_TRUE(capture->myJoystickHat->Object().IsActiveInHierarchy());
    input.PointerUp(0, {200, 150});

    const int court = GlobalVariables::courtInd;
    const int courts =
        static_cast<int>(engine.GetScene().Find<CourtSetupController>()->courts.size());
    Press("ChangeCourt").Click();
    FreshLevel();
    EXPECT_EQ(engine.GetScene().Find<MarkettingUI>(), capture);  // the same, across the reload
    EXPECT_EQ(GlobalVariables::courtInd, (court + 1) % courts);  // kept by the new set-up

    const int looks = GlobalVariables::characterTypeCount;
    ASSERT_GT(looks, 1);
    // Starting from the last look forces the wrap: with 4 looks, index 3 must step to 0.
    GlobalVariables::playerCharacterInd = looks - 1;
    Press("ChangeCharacter").Click();
    FreshLevel();
    EXPECT_EQ(GlobalVariables::playerCharacterInd, 0);
    EXPECT_EQ(engine.Settings()->GetInt(Config::PP_selectedPlayerInd, -1), 0);
    Press("ChangeNPCCharacter").Click();
    FreshLevel();
    EXPECT_NE(GlobalVariables::npcCharacterInd, GlobalVariables::playerCharacterInd);

    Effects* fx = capture->effects.Get();
    ASSERT_TRUE(fx && fx->gameMusic && fx->menuMusic);
    Press("Music").Click();
    EXPECT_EQ(fx->gameMusic->volume, 0.f);
    EXPECT_EQ(fx->menuMusic->volume, 0.f);
    Press("Music").Click();
    EXPECT_EQ(fx->gameMusic->volume, capture->gameMusicVolume);
    EXPECT_EQ(fx->menuMusic->volume, capture->menuMusicVolume);
}

}  // namespace
}  // namespace hr
