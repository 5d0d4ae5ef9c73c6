#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace hr {

class BasketballMeshController;

// Points from the player's character at the match ball while the camera does not show it.
class BallOffscreenIndicator : public platform::Component {
public:
    platform::SceneObject* indicator = nullptr;  // from the template
    platform::Transform* arrowHolder = nullptr;  // from the template
    BasketballMeshController* uiBall = nullptr;  // from the template
    platform::Camera* mainCamera = nullptr;

    void OnActivate() override;
    void OnAfterFrame() override;  // after the camera has moved

    void Setup();
    void Reset();
};

}  // namespace hr
