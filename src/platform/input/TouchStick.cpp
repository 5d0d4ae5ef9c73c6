/*
 * Turns one pointer's drag into axes of length at most 1. Press claims a pointer, and the stick
 * follows only that one until Release.
 */
#include "platform/input/TouchStick.h"

#include <algorithm>

#include "platform/ui/UiLayout.h"

namespace hr::platform {

float TouchStick::RadiusPixels(Vec2 screen) const {
    return std::max(radius * ui::Scale(screen), 1.f);
}

bool TouchStick::Press(int pointer, Vec2 p, Vec2 screen) {
    if (Held() || !enabled) return false;
    if (useArea) {
        if (p.x < areaMin.x || p.y < areaMin.y || p.x > areaMax.x || p.y > areaMax.y) return false;
    } else if (p.y > screen.y * areaTop) {
        return false;
    }
    pointer_ = pointer;
    centre_ = knob_ = fixedCentre ? at : p;
    axes_ = Vec2(0.f);
    // A fixed centre may lie away from the press, so the press itself already deflects the stick.
    if (fixedCentre) Move(pointer, p, screen);
    return true;
}

void TouchStick::Move(int pointer, Vec2 p, Vec2 screen) {
    if (pointer != pointer_) return;
    float r = RadiusPixels(screen);
    Vec2 d = (p - centre_) / r;
    float len = glm::length(d);
    // Past the radius only direction counts: with r = 100, a drag of (300, 400) gives (0.6, 0.8).
    if (len > 1.f) d /= len;
    axes_ = d;
    knob_ = centre_ + d * r;
}

bool TouchStick::Release(int pointer) {
    if (pointer != pointer_) return false;
    pointer_ = -1;
    axes_ = Vec2(0.f);
    knob_ = centre_;
    return true;
}

}  // namespace hr::platform
