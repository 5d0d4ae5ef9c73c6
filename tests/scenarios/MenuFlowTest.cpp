#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Controls.h"
#include "platform/input/DeviceInput.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"
#include "ui/GameUIController.h"

namespace hr {
namespace {

// From the practice hub into a match and back, by the buttons a player presses.
class MenuFlow : public test::OnShippedAssets<> {
protected:
    static platform::EngineOptions Options(const test::TempDir& d) {
        platform::EngineOptions o;
        o.dataDir = d.Path();
        o.seed = 5;
        o.seeded = true;
        return o;
    }
    void Run(platform::Engine& e, float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) e.Tick(1.f / 60.f);
    }
    // The shown button with this handler; null when there is none on screen.
    platform::Button* Shown(platform::Engine& e, const std::string& handler) {
        for (platform::Button* b : e.GetScene().FindAll<platform::Button>(true))
            if (b->onClick == handler && b->Object().IsActiveInHierarchy()) return b;
        return nullptr;
    }
    // The looping sources that can be heard: music and the crowd's noise.
    static std::vector<std::string> Loops(platform::Engine& e) {
        std::vector<std::string> out;
        for (platform::AudioSource* a : e.GetScene().FindAll<platform::AudioSource>(true))
            if (a->loop && a->IsPlaying()) out.push_back(a->Object().name);
        // Sorted so that a comparison does not depend on the order in which the scene lists its
        // sources. Duplicates stay in, so a track playing twice fails the check.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The name is tested before each tick and once more after the last, so a scene that is already
    // current costs no tick, and one that arrives on the final tick still counts.
    bool RunUntilScene(platform::Engine& e, const std::string& name, float limit) {
        for (float t = 0.f; t < limit; t += 1.f / 60.f) {
            if (e.GetScene().Name() == name) return true;
            e.Tick(1.f / 60.f);
        }
        return e.GetScene().Name() == name;
    }
    test::TempDir dir;
};

TEST_F(MenuFlow, PracticeToAMatchAndBackByTheButtons) {
    platform::Engine engine(Options(dir));
    platform::Scenes::Load(engine, "Practice");
    ASSERT_TRUE(RunUntilScene(engine, "Practice", 1.f));
    Run(engine, 1.5f);

    platform::Button* play = Shown(engine, "PracticeLetsMatchUI");
    ASSERT_NE(play, nullptr);
    play->Click();
    Run(engine, 0.5f);
    platform::Button* go = Shown(engine, "LetsMatchBtn");
    ASSERT_NE(go, nullptr);
    go->Click();
    ASSERT_TRUE(RunUntilScene(engine, "Level", 3.f));
    Run(engine, 3.f);
    EXPECT_NE(GlobalVariables::npcManager.Get(), nullptr);
    EXPECT_NE(GlobalVariables::npcCharacterInd, GlobalVariables::playerCharacterInd);

    EXPECT_EQ(Loops(engine), (std::vector<std::string>{"Crowd", "GameMusic"}));

    // The write must come after the scene has run for a while, with the match set up. It leaves
    // one second on the clock, and the loop below allows 20 s for the ending to play out.
    GlobalVariables::timer = 1.f;  // to the final whistle
    platform::Button* back = nullptr;
    // Ends on the first tick that shows the button, so the checks below see the end screen as it
    // appears.
    for (float t = 0.f; t < 20.f && !back; t += 1.f / 60.f) {
        engine.Tick(1.f / 60.f);
        back = Shown(engine, "LoadPractice");
    }
    ASSERT_NE(back, nullptr) << "no end-of-match screen";
    // Only the game music gives way to the menu music; the crowd's loop plays on.
    EXPECT_EQ(Loops(engine), (std::vector<std::string>{"Crowd", "MenuMusic"}));
    EXPECT_NE(Shown(engine, "NextMatchBtn"), nullptr);
    EXPECT_EQ(engine.Settings()->GetInt("matchPlayed", 0), 1);
    back->Click();
    ASSERT_TRUE(RunUntilScene(engine, "Practice", 3.f));
    Run(engine, 1.f);
    EXPECT_EQ(GlobalVariables::npcManager.Get(), nullptr);
    EXPECT_NE(Shown(engine, "PracticeLetsMatchUI"), nullptr);
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// A match stopped by its button, Escape, a gamepad's start or the game going out of sight: the
// clock and the play stand still, taps shoot nothing, and its menu goes back, anew or away.
// The HUD only shows: a tap on the scores, the clock or the slam-dunk bar shoots like a tap beside
// them; the pause button stays a button.
TEST_F(MenuFlow, ATapOnTheHudShootsButOnItsPauseButtonDoesNot) {
    platform::Engine engine(Options(dir));
    platform::Scenes::Load(engine, "Level");
    ASSERT_TRUE(RunUntilScene(engine, "Level", 2.f));
    Run(engine, 4.f);
    auto* ui = engine.GetScene().Find<GameUIController>(true);
    ASSERT_NE(ui, nullptr);
    struct Case {
        const char* path;
        bool shoots;
    } cases[] = {{"HUD/PlayerScore", true},
                 {"HUD/OppScore", true},
                 {"HUD/Clock", true},
                 {"HUD/SlamDunkBar", true},
                 {"PauseButton", false}};
    auto& input = engine.Service<platform::DeviceInput>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::SceneObject* part = platform::FindByPath(ui->Object(), c.path);
        ASSERT_TRUE(part && part->IsActiveInHierarchy());
        platform::Vec2 at{-1.f};
        for (const platform::UiNode& n : engine.Service<platform::UiSystem>().Layout())
            if (n.object == part) at = n.rect.Centre();
        ASSERT_GT(at.x, 0.f);
        input.PointerDown(1, at);
        engine.Tick(1.f / 60.f);
        input.PointerUp(1, at);
        engine.Tick(1.f / 60.f);
        EXPECT_EQ(engine.Service<platform::Controls>().ShotReleasedThisFrame(), c.shoots);
        if (!c.shoots) {
            ASSERT_TRUE(engine.GetTime().paused) << "the button did its own work";
            ui->ResumeBtn();
        }
        engine.Tick(1.f / 60.f);
    }
}

TEST_F(MenuFlow, APausedMatchStandsStillUntilResumedRestartedOrLeft) {
    struct Case {
        const char* how;    // "button", a key's name, or "background"
        const char* then;   // the menu's button pressed after
        const char* scene;  // where that leads
    } cases[] = {{"button", "ResumeBtn", "Level"},
                 {"Escape", "RestartBtn", "Level"},
                 {"Start", "LeaveBtn", "Practice"},
                 {"background", "ResumeBtn", "Level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        test::TempDir d;
        platform::Engine engine(Options(d));
        platform::Scenes::Load(engine, "Level");
        ASSERT_TRUE(RunUntilScene(engine, "Level", 2.f));
        Run(engine, 4.f);  // the ball in play, the clock running
        ASSERT_NE(Shown(engine, "PauseBtn"), nullptr);
        auto& input = engine.Service<platform::DeviceInput>();
        if (std::string(c.how) == "button") {
            Shown(engine, "PauseBtn")->Click();
        } else if (std::string(c.how) == "background") {
            input.WentToBackground();
        } else {
            input.KeyDown(c.how);
            input.KeyUp(c.how);
        }
        engine.Tick(1.f / 60.f);
        ASSERT_NE(Shown(engine, "ResumeBtn"), nullptr) << "the menu over the match";
        EXPECT_FALSE(engine.QuitRequested());
        const float timer = GlobalVariables::timer;
        const uint64_t steps = engine.GetTime().PhysicsStepCount();
        const platform::Vec3 at = GlobalVariables::ballController->GetTransform().Position();
        engine.Service<platform::Controls>().ReleaseShot();  // a tap beside the menu
        Run(engine, 3.f);
        EXPECT_EQ(GlobalVariables::timer, timer);
        EXPECT_EQ(engine.GetTime().PhysicsStepCount(), steps);
        EXPECT_EQ(GlobalVariables::ballController->GetTransform().Position(), at);
        EXPECT_FALSE(GlobalVariables::playerManager->shootingStart);
        platform::Button* next = Shown(engine, c.then);
        ASSERT_NE(next, nullptr);
        next->Click();
        EXPECT_FALSE(engine.GetTime().paused);
        if (std::string(c.then) == "ResumeBtn") {
            Run(engine, 1.5f);
            EXPECT_GT(engine.GetTime().PhysicsStepCount(), steps);
            EXPECT_EQ(Shown(engine, "ResumeBtn"), nullptr);
            continue;
        }
        // A new match with its clock full again, or the hub.
        Run(engine, 1.5f);
        EXPECT_EQ(engine.GetScene().Name(), c.scene);
        if (std::string(c.scene) == "Level") {
            EXPECT_GE(GlobalVariables::timer, 179.f);
        }
    }
}

}  // namespace
}  // namespace hr
