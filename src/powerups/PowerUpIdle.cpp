/*
 * Turns and bobs the object around the local position it had at creation, the height following the
 * sine of a running phase.
 */
#include "powerups/PowerUpIdle.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hr {

void PowerUpIdle::OnCreate() {
    home_ = GetTransform().LocalPosition();
}

void PowerUpIdle::OnActivate() {
    // Each activation starts the bob at the home height.
    phase_ = 0.f;
}

void PowerUpIdle::OnFrame() {
    float dt = GetTime().DeltaTime();
    phase_ += dt * bobSpeed;
    platform::Transform& t = GetTransform();
    t.SetLocalPosition(home_ + platform::Vec3(0.f, std::sin(phase_) * bobHeight, 0.f));
    t.SetLocalRotation(glm::angleAxis(glm::radians(spinSpeed * dt), platform::kUp) *
                       t.LocalRotation());
}

}  // namespace hr
