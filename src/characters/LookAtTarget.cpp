/*
 * Turns an object toward its target, either at once on activation or by a fraction of the
 * remaining angle in each physics step. Both paths leave the rotation alone when there is no
 * target or no direction to it.
 */
#include "characters/LookAtTarget.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hr {

namespace {
// False when the target sits on this object, where no facing is defined.
bool Facing(const platform::Transform& self, const platform::Transform& target,
            platform::Quat& out) {
    platform::Vec3 dir = target.Position() - self.Position();
    // A direction of almost zero length cannot be turned into a rotation, so the caller keeps the
    // old one.
    if (glm::length(dir) <= 1e-5f) return false;
    out = platform::LookRotation(dir);
    return true;
}
}  // namespace

void LookAtTarget::OnActivate() {
    platform::Quat want = platform::IdentityQuat();
    if (immediateLookOnEnable && lookAtTransform && Facing(GetTransform(), *lookAtTransform, want))
        GetTransform().SetRotation(want);
}

void LookAtTarget::OnPhysicsStep() {
    platform::Quat want = platform::IdentityQuat();
    if (!lookAtTransform || !Facing(GetTransform(), *lookAtTransform, want)) return;
    // With a step of 0.02 s and a damp of 5, k is 0.1, a tenth of the remaining turn. The clamp
    // stops a large damp from overshooting the target.
    float k = std::clamp(platform::Time::kFixedDeltaTime * damp, 0.f, 1.f);
    GetTransform().SetRotation(glm::slerp(GetTransform().Rotation(), want, k));
}

}  // namespace hr
