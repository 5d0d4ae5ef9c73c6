#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class CharacterManagerSC;

// The character's grab volume: a free ball lying in it is offered to the character.
class GrabBallTrigger : public platform::Component {
public:
    CharacterManagerSC* characterManagerSC = nullptr;  // from the template

    // Off until the character's set-up.
    void OnCreate() override;
    // A ball thrown through the volume may overlap it for one step, which reports the entry alone.
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

private:
    void Offer(platform::Collider& other);
};

}  // namespace hr
