#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

// Keeps this object turned toward a target, easing in unless told to snap when it wakes.
class LookAtTarget : public platform::Component {
public:
    bool immediateLookOnEnable = false;              // from the template
    platform::Transform* lookAtTransform = nullptr;  // from the template
    float damp = 0.f;                                // from the template

    void OnActivate() override;
    void OnPhysicsStep() override;
};

}  // namespace hr
