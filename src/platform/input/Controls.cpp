/*
 * Turns what the sources write into the frame's record: a stick change shows at once, while a
 * release waits for the next Input call and lasts until the one after.
 */
#include "platform/input/Controls.h"

#include <algorithm>

namespace hr::platform {

void Controls::Input(Engine&) {
    current_.stick = stick_;
    current_.shotReleased = releasePending_;
    releasePending_ = false;
}

float Controls::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return current_.stick.x;
    if (name == "Vertical") return current_.stick.y;
    return 0.f;
}

void Controls::SetStick(Vec2 stick) {
    stick_ = {std::clamp(stick.x, -1.f, 1.f), std::clamp(stick.y, -1.f, 1.f)};
    current_.stick = stick_;
}

}  // namespace hr::platform
