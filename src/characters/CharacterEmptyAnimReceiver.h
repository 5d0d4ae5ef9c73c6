#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class CharacterManagerSC;

// Takes the animation events on an online client, where only their visible effects may run:
// the master client makes every decision.
class CharacterEmptyAnimReceiver : public platform::Component {
public:
    CharacterManagerSC* characterManagerSC = nullptr;

    void OnCreate() override;

    void TryingToStealBall() {}
    void ShootStart();
    void Shoot() {}
    void DunkReleaseBall();
    void DunkToGround();
};

}  // namespace hr
