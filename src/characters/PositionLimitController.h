#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"

namespace hr {

// Keeps a body on the court: x and z inside the rectangle, never below the floor height.
class PositionLimitController : public platform::Component {
public:
    platform::RigidBody* rgBody = nullptr;  // from the template; without one the object moves
    platform::Vec2 limitX{0.f};             // from the template: (lowest, highest)
    platform::Vec2 limitZ{0.f};             // from the template: (lowest, highest)
    float posYLimit = 0.f;                  // from the template
    platform::Vec3 pos{0.f};

    // After every frame's work, so nothing moves the body out again before it is drawn.
    void OnAfterFrame() override;
};

}  // namespace hr
