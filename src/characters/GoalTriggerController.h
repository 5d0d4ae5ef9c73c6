#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class CharacterManagerSC;

// A hoop's score volume; it counts only for the character that shoots at this hoop.
class GoalTriggerController : public platform::Component {
public:
    CharacterManagerSC* characterManagerSC = nullptr;

    void OnTriggerEnter(platform::Collider& other) override;

protected:
    // Credits the hoop's character; the rules of a goal are the character's.
    virtual void Goal();
};

}  // namespace hr
