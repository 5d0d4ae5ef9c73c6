/*
 * Sets the held ball's look on creation, then shrinks its local offset toward zero each physics
 * step.
 */
#include "ball/HoldingBall.h"

#include <algorithm>

#include "ball/BasketballMeshController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace hr {

void HoldingBall::OnCreate() {
    if (meshController) meshController->SetTheBall();
}

void HoldingBall::OnPhysicsStep() {
    platform::Transform& self = GetTransform();
    // A 0.02 s step removes a fifth of the offset; the clamp stops long steps overshooting.
    float k = std::clamp(10.f * GetTime().FixedDeltaTime(), 0.f, 1.f);
    self.SetLocalPosition(self.LocalPosition() * (1.f - k));
}

}  // namespace hr
