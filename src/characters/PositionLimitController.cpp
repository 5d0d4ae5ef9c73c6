/*
 * Clamps the body's position to the court at the end of each frame, preferring the rigid body over
 * the transform when there is one.
 */
#include "characters/PositionLimitController.h"

#include <algorithm>

namespace hr {

void PositionLimitController::OnAfterFrame() {
    platform::Vec3 p = rgBody ? rgBody->Position() : GetTransform().Position();
    // With limits (-4, 4), an x of 5 becomes 4. The lower limit must come first, as clamp
    // requires.
    p.x = std::clamp(p.x, limitX.x, limitX.y);
    p.z = std::clamp(p.z, limitZ.x, limitZ.y);
    p.y = std::max(p.y, posYLimit);
    pos = p;
    if (rgBody)
        rgBody->MovePosition(p);
    else
        GetTransform().SetPosition(p);
}

}  // namespace hr
