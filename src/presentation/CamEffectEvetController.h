#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class CamController;

// Lets the camera effect animation end the goal look through an animation event.
class CamEffectEvetController : public platform::Component {
public:
    CamController* camController = nullptr;  // from the template

    void OnCreate() override;
    // Animation event at the end of the goal look.
    void StopGoalEffec();
};

}  // namespace hr
