#pragma once
#include "foundation/PowerUpType.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"

namespace hr {

class PowerUps;

// Points from the player's character at the power-up lying on the court while the camera does
// not show it, with that power-up's picture.
class PowerUpOffScreenIndicator : public platform::Component {
public:
    platform::SceneObject* indicator = nullptr;  // from the template
    platform::Transform* arrowHolder = nullptr;  // from the template
    platform::Image* icon = nullptr;             // from the template
    PowerUps* powerUps = nullptr;
    platform::Camera* mainCamera = nullptr;
    bool active = false;  // a power-up lies on the court

    void OnCreate() override;
    void OnActivate() override;
    void OnAfterFrame() override;  // after the camera has moved

    void Reset();
    void PowerUpSpawn(platform::Vec3 pos, PowerUpType type);
    void PowerUpUse(PowerUpType type, bool player);
    void PowerUpRemove();
};

}  // namespace hr
