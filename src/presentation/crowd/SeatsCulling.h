#pragma once
#include "platform/core/Component.h"

namespace hr::platform {
class Camera;
}

namespace hr {

// The seat rows, its children, drawn only while they are near the camera's view.
class SeatsCulling : public platform::Component {
public:
    platform::Ref<platform::Camera> cameraMain;

    void Setup();
    void OnFrame() override;
};

}  // namespace hr
