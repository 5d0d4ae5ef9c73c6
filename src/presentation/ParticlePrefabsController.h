#pragma once
#include "platform/core/Component.h"

namespace hr {

// In every scene: switches the particle instances off as the scene starts.
class ParticlePrefabsController : public platform::Component {
public:
    void OnFirstFrame() override;
};

}  // namespace hr
