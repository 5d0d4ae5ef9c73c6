/*
 * Tilts and levels a hoop's rim by setting the local rotation of the trigger's parent; a hoop with
 * no trigger or no parent is left alone.
 */
#include "characters/HoopController.h"

namespace hr {

platform::Transform* HoopController::RimAssembly() const {
    return trigger ? trigger->Parent() : nullptr;
}

void HoopController::TiltRim() {
    // The angle is set, not added, so a second tilt in the same dunk still leaves the rim at 30
    // degrees.
    if (platform::Transform* rim = RimAssembly())
        rim->SetLocalRotation(platform::EulerDegrees({30.f, 0.f, 0.f}));
}

void HoopController::LevelRim() {
    if (platform::Transform* rim = RimAssembly()) rim->SetLocalRotation(platform::IdentityQuat());
}

void HoopController::LevelRims(platform::Scene& scene) {
    for (HoopController* h : scene.FindAll<HoopController>(true)) h->LevelRim();
}

}  // namespace hr
