/*
 * Turns on the score volume, the first child, when a ball touches this volume, so that a ball
 * coming from below without passing here finds it still off.
 */
#include "characters/HoopTriggerController.h"

#include "foundation/Config.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace hr {

void HoopTriggerController::OnTriggerEnter(platform::Collider& other) {
    Arm(other);
}

void HoopTriggerController::OnTriggerStay(platform::Collider& other) {
    Arm(other);
}

void HoopTriggerController::Arm(platform::Collider& other) {
    if (other.Tag() != Config::tagBall || GetTransform().ChildCount() == 0) return;
    // The score volume, disarmed at the shot's release.
    platform::SceneObject& score = GetTransform().Child(0).Object();
    // Stay reports repeat while the ball overlaps, so the volume is switched on just once per
    // shot.
    if (!score.ActiveSelf()) score.SetActive(true);
}

}  // namespace hr
