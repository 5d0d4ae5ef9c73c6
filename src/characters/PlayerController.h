#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace hr::platform {
class Controls;
}

namespace hr {

class CharacterManagerSC;

// Steers the local human's character from the joystick and asks it to shoot on a touch release.
class PlayerController : public platform::Component {
public:
    platform::Camera* mainCamera = nullptr;
    platform::RigidBody* rgBody = nullptr;
    bool locked = false;
    CharacterManagerSC* characterManagerSC = nullptr;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnActivate() override;
    // The shot request: a release of the primary touch in this frame.
    void OnFrame() override;
    // The run and turn, from the stick.
    void OnPhysicsStep() override;

    void LockControl(CharacterManagerSC* characterManager);
    void LockControlDone(CharacterManagerSC* characterManager);

private:
    platform::Controls& Controls();
    platform::Controls* controls_ = nullptr;
};

}  // namespace hr
