#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class CharacterManagerSC;

// Passes the model's animation events to the character and runs its physics step; a character
// that carries one is simulated here rather than replayed from the other peer.
class CharacterControllerSC : public platform::Component {
public:
    CharacterManagerSC* characterManagerSC = nullptr;

    void OnCreate() override;
    void OnPhysicsStep() override;

    void TryingToStealBall();
    void ShootStart();
    void Shoot();
    void DunkReleaseBall();
    void DunkToGround();
    void Stand();
    void LightingStand();
    void ExplodeStand();
};

}  // namespace hr
