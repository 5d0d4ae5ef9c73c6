#pragma once
#include "platform/core/Math.h"

namespace hr::platform {
class Transform;
}

namespace hr {

// The online input travels as a direction on the court, not as the stick itself: each phone
// turns its stick by its own camera, so the master client moves both characters the way each
// player pushed, whatever its own camera is doing.
namespace CourtFrame {

// The stick (h right, v up the screen) as a court direction. Without a camera, the court as
// each peer first sees it: the master client's stick as it is, the client peer's turned round.
platform::Vec2 FromStick(float h, float v, const platform::Transform* camera, bool master);

// Where a character pushed along `input` turns to; `current` when the push is nil.
platform::Quat InputRotation(platform::Vec2 input, platform::Quat current);

}  // namespace CourtFrame

}  // namespace hr
