/*
 * Walks the shipped Practice scene into a match and back again, pressing buttons that are found by
 * their handler string. Time moves only when a helper ticks the engine, in steps of 1/60 s, so
 * every press is followed by ticks before its effect is checked. The test shares the match clock
 * and both characters with the game through GlobalVariables, and writes the clock itself to cut
 * the match short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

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
