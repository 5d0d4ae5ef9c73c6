#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace hr::platform {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace hr::platform

namespace hr {

class CharacterTypeController;
class UICharacterController;

// A character filmed live into a texture that the widget's raw image shows. The widget builds
// its own character and camera from the "UIAvatar" template the first time it shows, as a child
// far below the court on a layer only its camera draws; hiding the widget stops both.
//
// Whenever it shows it takes the player's look (player) or the opponent's, and a fresh pose;
// with dontSetAuto it keeps the look a screen gave it with ShowLook.
class UIAvatarController : public platform::Component {
public:
    bool player = false;       // from the template
    bool dontSetAuto = false;  // from the template
    UICharacterController* uICharacterController = nullptr;
    CharacterTypeController* characterTypeController = nullptr;
    std::shared_ptr<platform::RenderTexture> renderTexture;
    platform::RawImage* rawImage = nullptr;
    platform::Camera* cam = nullptr;

    void OnCreate() override;
    void OnActivate() override;

    // Shows look `index` in a new pose (at once, or when the widget first shows); with
    // dontSetAuto it stays until the next ShowLook, else until the widget shows again.
    void ShowLook(int index);
    // The look on show; -1 before the first showing.
    int ShownLook() const { return shown_; }

private:
    void BuildRig();
    void Apply(int index);
    int shown_ = -1;
    int wanted_ = -1;
};

}  // namespace hr
