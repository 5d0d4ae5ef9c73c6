#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr::platform {
class DeviceInput;
class GroupAlpha;
class Text;
}  // namespace hr::platform

namespace hr {

// Four diagonal highlights round the stick that light toward where it is pushed.
class JoystickFocusController : public platform::Component {
public:
    platform::GroupAlpha* focusTR = nullptr;  // from the template, as the three below
    platform::GroupAlpha* focusTL = nullptr;
    platform::GroupAlpha* focusBR = nullptr;
    platform::GroupAlpha* focusBL = nullptr;

    void OnFrame() override;
};

// Opacities of the top-right, top-left, bottom-right and bottom-left highlights for the axes
// h (right) and v (up), each clamped into 0..1.
std::array<float, 4> FocusAlphas(float h, float v);

// Where the stick stands on the reference canvas: the area that takes its presses, whether its
// centre is fixed there, and its reach.
struct StickPlacement {
    platform::Vec2 anchorMin, anchorMax;  // of the area, shares of the canvas
    platform::Vec2 position, size;        // of the area, reference units (fixed stick)
    bool fixed = false;
    float radius = 170.f;
};
// place: 0 anywhere in the lower part, 1 fixed bottom left, 2 fixed bottom right; size: 0 small,
// 1 medium, 2 large. Values out of range are read as the nearest.
StickPlacement PlaceStick(int place, int size);

// On the HUD's "Joystick" object: gives the stick its area, placement and size from the stored
// setting, answers only while the object shows, and carries the object's fading to the stick.
class JoystickPlacement : public platform::Component {
public:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    // Reads the stored setting again (after it changed).
    void Setup();

private:
    platform::DeviceInput* input_ = nullptr;
};

// The hub's button that steps the stick through its placements and sizes, and says which.
class StickSettingBtn : public platform::Component {
public:
    platform::Text* caption = nullptr;  // from the template

    void OnCreate() override;
    void OnActivate() override;
    void BtnClicked();

private:
    void Show();
};

// The caption for a placement and size, such as "STICK\nLEFT L".
std::string StickSettingCaption(int place, int size);

}  // namespace hr
