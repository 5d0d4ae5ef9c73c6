#pragma once
#include "platform/core/Component.h"

namespace hr {

class CamController;

// Lets the camera effect animation end the goal look through an animation event.
class CamEffectEvetController : public platform::Component {
public:
    CamController* camController = nullptr;  // from the template
};

}  // namespace hr
