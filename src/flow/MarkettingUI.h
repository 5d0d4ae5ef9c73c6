#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hr::platform {
class Engine;
class GroupAlpha;
class RectLayout;
}  // namespace hr::platform

namespace hr {

class Effects;

// The capture mode for recording footage: buttons step the player's look, the opponent's, the
// court and the music, and the real stick is drawn invisible under a look-alike knob. It lives
// on a persistent object, so every scene has it once it is started.
class MarkettingUI : public platform::Component {
public:
    platform::Ref<platform::GroupAlpha> originalJoystickCanvas;  // the scene's stick area
    platform::RectLayout* myJoystickHat = nullptr;               // from the template
    int courtInd = 0;
    bool music = true;
    float menuMusicVolume = 1.f;
    float gameMusicVolume = 1.f;
    platform::Ref<Effects> effects;

    // Adds the capture mode's buttons to the running game, for the rest of the process.
    static void Start(platform::Engine& engine);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void ChangeCharacter();
    void ChangeNPCCharacter();
    void ChangeCourt();
    void Music();

private:
    void FindSceneParts();
    void Reload();
};

}  // namespace hr
