/*
 * Steps looks, court and music from on-screen buttons and shows its own knob in place of the
 * scene's stick. Each look or court button changes an index in GlobalVariables and reloads the
 * current scene, while this object persists. Because the reload brings a new stick and new music,
 * OnFrame keeps calling FindSceneParts, which hides and, if needed, mutes them again. The music
 * flag and saved volumes live here, so the choice carries over between scenes.
 */
#include "flow/MarkettingUI.h"

#include <vector>

#include "flow/CourtSetupController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "presentation/Effects.h"
#include "ui/GameUIController.h"

namespace hr {

void MarkettingUI::Start(platform::Engine& engine) {
    auto& o = platform::Resources::Instantiate(engine.GetScene(), "MarkettingUI");
    engine.GetScene().MarkPersistent(o);
}

void MarkettingUI::OnCreate() {
    std::vector<platform::Button*> buttons;
    Object().FindAllInChildren(buttons, true);
    for (platform::Button* b : buttons) {
        // Buttons are matched by the onClick name set in the template, so a name changed on one
        // side only leaves that button without its handler. Capturing this relies on the buttons
        // being children of the same object.
        if (b->onClick == "ChangeCharacter") b->handler = [this] { ChangeCharacter(); };
        if (b->onClick == "ChangeNPCCharacter") b->handler = [this] { ChangeNPCCharacter(); };
        if (b->onClick == "ChangeCourt") b->handler = [this] { ChangeCourt(); };
        if (b->onClick == "Music") b->handler = [this] { Music(); };
    }
}

void MarkettingUI::OnFirstFrame() {
    GlobalVariables::marketingUI = true;  // never cleared: court set-ups keep courtInd from now
    FindSceneParts();
}

// Each scene brings its own stick and music: the first frame that sees them takes them over.
void MarkettingUI::FindSceneParts() {
    platform::Scene& s = GetScene();
    // Relies on the Ref turning empty once the old scene's object is gone; until a stick is found,
    // the search repeats every frame.
    if (!originalJoystickCanvas) {
        if (auto* ui = s.Find<GameUIController>(true); ui && ui->joystick) {
            auto* g = ui->joystick->Get<platform::GroupAlpha>();
            if (!g) g = &ui->joystick->AddComponent<platform::GroupAlpha>();
            g->alpha = 0.f;  // hidden, and it still works
            g->interactable = false;
            originalJoystickCanvas = g;
        }
    }
    if (!effects) {
        if (Effects* e = s.Find<Effects>(true)) {
            effects = e;
            // The volumes are saved before muting. The other way round, Music() would later
            // restore 0.
            if (e->menuMusic) menuMusicVolume = e->menuMusic->volume;
            if (e->gameMusic) gameMusicVolume = e->gameMusic->volume;
            if (!music) {
                if (e->menuMusic) e->menuMusic->volume = 0.f;
                if (e->gameMusic) e->gameMusic->volume = 0.f;
            }
        }
    }
}

void MarkettingUI::OnFrame() {
    FindSceneParts();
    auto* input = GetEngine().FindService<platform::DeviceInput>();
    if (!myJoystickHat) return;
    // False when there is no input service, so input is not dereferenced below without one.
    const bool held = input && input->Stick().Held();
    myJoystickHat->Object().SetActive(held);
    if (held) {
        // Turns the knob's screen position into layout units: at a scale of 2, a knob at (600,
        // 400) puts the hat at (300, 200).
        float k = platform::ui::Scale(input->ScreenSize());
        myJoystickHat->position = input->Stick().Knob() / k;
    }
}

void MarkettingUI::Reload() {
    platform::Scenes::Load(GetEngine(), GetScene().Name());
}

void MarkettingUI::ChangeCharacter() {
    GlobalVariables::playerCharacterInd += 1;
    Utilities::ChangeCharacter(true, GetEngine().Settings());
    Reload();
}

void MarkettingUI::ChangeNPCCharacter() {
    // If this lands on the player's look, GamePlayManager::OnCreate moves the opponent on once
    // more when the match is rebuilt.
    GlobalVariables::npcCharacterInd += 1;
    Utilities::ChangeCharacter(false);
    Reload();
}

void MarkettingUI::ChangeCourt() {
    GlobalVariables::courtInd += 1;
    if (auto* c = GetScene().Find<CourtSetupController>(true)) c->ChangeCourt(false);
    Reload();
}

void MarkettingUI::Music() {
    // Reads music before the flip below, so true means this press mutes: with a saved volume of
    // 0.6, two presses give 0 and then 0.6. Without Effects the flag still flips, and
    // FindSceneParts mutes a later one if the flag is then false.
    if (Effects* e = effects.Get()) {
        if (e->menuMusic) e->menuMusic->volume = music ? 0.f : menuMusicVolume;
        if (e->gameMusic) e->gameMusic->volume = music ? 0.f : gameMusicVolume;
    }
    music = !music;
}

}  // namespace hr
