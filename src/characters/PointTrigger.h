#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class CharacterManagerSC;

// The character's zone sensor: tells it what a shot from where it stands is worth.
class PointTrigger : public platform::Component {
public:
    CharacterManagerSC* characterManagerSC = nullptr;  // from the template

    // Off until the character's set-up.
    void OnCreate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerLeave(platform::Collider& other) override;
};

}  // namespace hr
