#pragma once
#include "platform/core/Component.h"

namespace hr {

// Starter: readies the scene's power-ups before the first frame.
class PowerUpController : public platform::Component {
public:
    void OnFirstFrame() override;
};

}  // namespace hr
