/*
 * Sets up a live copy of the "GameUI" template under a main camera and records what it raises on
 * the bus. The journal subscribes before the copy is made, so events raised during creation are
 * caught as well. Tests move time in fixed frames, reach widgets by path from the root, and read
 * their text, visibility or place on the screen. The static GlobalVariables outlive a fixture, so
 * they are reset on the way in and on the way out.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/BusFixture.h"
#include "ui/GameUIController.h"
#include "ui/PointTextController.h"

namespace hr::test {

// What the interface asked of the rest of the game.
struct UiJournal {
    // Kept in the order raised, repeats included, so a test can check both sequence and count.
    std::vector<int> sounds;
    std::vector<bool> dunking;
    int sceneChanges = 0;
    std::vector<double> endMatchUIAt;  // game time of each raise
    // Borrowed from the engine; it must be set before the first EndMatchUI, which reads it
    // unchecked.
    const platform::Time* time = nullptr;

    void Sound(int id, float) { sounds.push_back(id); }
    void Dunking(bool active) { dunking.push_back(active); }
    void SceneChange() { ++sceneChanges; }
    void EndMatchUI() { endMatchUIAt.push_back(time->GameTimeExact()); }
};

// The shipped "GameUI" copy on a bus, filmed by a main camera behind the court's end line.
class UiScene : public BusFixture {
protected:
    static constexpr float kFrame = 0.05f;  // a hair above 1/20 s: waits end on the frame due

    UiScene() {
        // Types are registered and the asset root set before Instantiate, which needs both to
        // build the template.
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        GlobalVariables::playOffMatch = false;
        GlobalVariables::multiPlayer = false;
        GlobalVariables::npcManager = nullptr;
        auto& s = engine.GetScene();
        auto& camObject = s.CreateObject("Main Camera");
        camera = &camObject.AddComponent<platform::Camera>();
        camera->isMain = true;
        camObject.GetTransform().SetPosition({0.f, 4.f, -9.f});
        camObject.GetTransform().SetRotation(
            glm::angleAxis(glm::radians(12.f), platform::Vec3(1, 0, 0)));
        // Comes before the subscriptions, so no event can find the journal without a clock.
        journal.time = &engine.GetTime();
        auto& e = bus();
        e.OnPlaySFX.Subscribe(&journal, &UiJournal::Sound);
        e.OnDunkingActiveDeactive.Subscribe(&journal, &UiJournal::Dunking);
        e.OnSceneChange.Subscribe(&journal, &UiJournal::SceneChange);
        e.OnEndMatchUI.Subscribe(&journal, &UiJournal::EndMatchUI);
        root = &platform::Resources::Instantiate(s, "GameUI");
        ui = root->Get<GameUIController>();
        // At searches from root, so root has to be assigned first.
        points = At("Points").Get<PointTextController>();
    }
    ~UiScene() override {
        GlobalVariables::playOffMatch = false;
        GlobalVariables::multiPlayer = false;
        GlobalVariables::npcManager = nullptr;
    }

    // A wrong path fails the test but still returns the root, keeping the reference valid.
    platform::SceneObject& At(std::string_view path) {
        platform::SceneObject* o = platform::FindByPath(*root, path);
        if (!o) ADD_FAILURE() << "no object " << path << " in GameUI";
        return o ? *o : *root;
    }
    platform::Text& TextAt(std::string_view path) { return *At(path).Get<platform::Text>(); }
    // False as well when the object itself is on but a parent is off.
    bool Shown(std::string_view path) { return At(path).IsActiveInHierarchy(); }
    platform::Button& ButtonAt(std::string_view path) {
        platform::SceneObject& o = At(path);
        EXPECT_TRUE(o.IsActiveInHierarchy()) << path << " clicked while hidden";
        return *o.Get<platform::Button>();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    // Rounds to the nearest whole frame: 1.5 s gives 30 ticks, 0.12 s gives 2, and anything under
    // half a frame gives none.
    void Seconds(float s) { Tick(static_cast<int>(s / kFrame + 0.5f)); }

    // The screen the interface is laid out on, as the renderer reports it.
    void SetScreen(platform::Vec2 pixels) {
        engine.Service<platform::UiSystem>().SetScreenSize(pixels);
    }
    platform::Vec2 Screen() { return engine.Service<platform::UiSystem>().ScreenSize(); }
    // Where the real layout puts a widget on the screen, in pixels; the widget must be shown.
    platform::Vec2 CanvasCentre(const platform::SceneObject& widget) {
        // Laid out afresh on each call, so a SetScreen or a moved widget shows at once.
        std::vector<platform::UiNode> nodes;
        platform::ui::Layout(engine.GetScene(), Screen(), nodes);
        for (const platform::UiNode& n : nodes)
            if (n.object == &widget) return n.rect.Centre();
        ADD_FAILURE() << widget.name << " is not laid out";
        // A point off the screen, which cannot be mistaken for a real centre.
        return platform::Vec2(-1.f);
    }

    platform::SettingsStore& Settings() { return *engine.Settings(); }

    UiJournal journal;
    // These pointers are borrowed from the scene and set once in the constructor.
    platform::Camera* camera = nullptr;
    platform::SceneObject* root = nullptr;
    GameUIController* ui = nullptr;
    PointTextController* points = nullptr;
};

}  // namespace hr::test
