#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class CharacterManagerSC;

// Turns the dribbled ball's animation events into sounds and floor hits.
class SoundEventController : public platform::Component {
public:
    CharacterManagerSC* characterManagerSC = nullptr;  // from the template
    int soundId = 0;

    void OnCreate() override;
    // An id of 0 repeats the last bounce, so the dribble keeps hitting the floor.
    void PlaySFX(int sId);
};

}  // namespace hr
