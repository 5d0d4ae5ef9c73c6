/*
 * Flies a homing rocket in fixed physics steps: each step reads both curves at the flight time,
 * moves along the current heading, then turns toward a point one unit above the target. A trigger
 * contact passes the explosion to the target, once per launch.
 */
#include "powerups/RocketLaunchController.h"

#include <algorithm>

#include "characters/CharacterManagerSC.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace hr {

using platform::Vec3;

void RocketLaunchController::ResetValues() {
    ms = 0.f;
    rs = 0.f;
    _time = 0.f;
    exploded = false;
}

void RocketLaunchController::OnPhysicsStep() {
    if (!target) return;
    constexpr float dt = platform::Time::kFixedDeltaTime;
    _time += dt;
    ms = (moveSpeed ? moveSpeed->Evaluate(_time) : 1.f) * speed;
    rs = (rotateSpeed ? rotateSpeed->Evaluate(_time) : 1.f) * speed;
    platform::Transform& self = GetTransform();
    self.SetPosition(self.Position() + self.Forward() * (ms * dt));
    Vec3 aim = target->GetTransform().Position() + Vec3(0.f, 1.f, 0.f) - self.Position();
    if (glm::length(aim) <= 0.00001f) return;
    platform::Quat want = platform::LookRotation(aim);
    // The turn is a share of the remaining angle: rs = 5 with a 0.02 s step closes a tenth of it,
    // and the clamp stops overshoot.
    self.SetRotation(glm::slerp(self.Rotation(), want, std::clamp(dt * rs, 0.f, 1.f)));
}

void RocketLaunchController::OnTriggerEnter(platform::Collider& other) {
    // After a reset rs stays 0 until the next physics step, so early contacts are ignored.
    if (rs < kArmedTurnRate || exploded || !target) return;
    if (&other.Object() != target->pointTrigger) return;
    target->Explode();
    exploded = true;
}

}  // namespace hr
