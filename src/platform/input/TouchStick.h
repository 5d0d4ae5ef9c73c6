#pragma once
#include "platform/core/Math.h"

namespace hr::platform {

// The floating on-screen stick: a press in the lower part of the screen puts its centre there,
// and dragging away from it gives the axes, clamped to the unit disc. Positions are screen
// pixels with the origin bottom-left; distances are given at the reference resolution.
class TouchStick {
public:
    float radius = 170.f;  // drag for a full deflection, reference units
    float areaTop = 0.5f;  // share of the screen's height, from the bottom, that places it
    // Set by the game's interface: presses count only inside this rect (pixels) instead of
    // under areaTop, and with fixedCentre the stick stands at `at` wherever the press lands.
    bool enabled = true;
    bool useArea = false;
    Vec2 areaMin{0.f}, areaMax{0.f};
    bool fixedCentre = false;
    Vec2 at{0.f};
    float opacity = 1.f;  // how strongly it is drawn; 0 hides it while it still works

    // True when the stick took the press (it was free and the press was low enough).
    bool Press(int pointer, Vec2 pixels, Vec2 screen);
    void Move(int pointer, Vec2 pixels, Vec2 screen);
    // True when this was the stick's pointer; the axes go back to rest.
    bool Release(int pointer);

    bool Held() const { return pointer_ >= 0; }
    int Pointer() const { return pointer_; }
    Vec2 Axes() const { return axes_; }      // x right, y up, length at most 1
    Vec2 Centre() const { return centre_; }  // pixels
    Vec2 Knob() const { return knob_; }      // pixels, within RadiusPixels of the centre
    float RadiusPixels(Vec2 screen) const;

private:
    int pointer_ = -1;
    Vec2 centre_{0.f};
    Vec2 knob_{0.f};
    Vec2 axes_{0.f};
};

}  // namespace hr::platform
