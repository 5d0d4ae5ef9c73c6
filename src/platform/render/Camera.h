#pragma once
#include "platform/core/Component.h"

namespace hr::platform {

// A view into the scene; one camera is the main camera the game renders through.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.f;
    bool isMain = false;
};

}  // namespace hr::platform
