#include "characters/CharacterEmptyAnimReceiver.h"

#include "characters/AnimationMessages.h"
#include "characters/CharacterManagerSC.h"

namespace hr {

void CharacterEmptyAnimReceiver::OnCreate() {
    characterManagerSC = Get<CharacterManagerSC>();
    // Steal and shot outcomes arrive from the master client; the events are only swallowed.
    for (const AnimationMessage& m : kAnimationMessages)
        if (m.client) RegisterMessage(m.name, [this, fn = m.client](int) { (this->*fn)(); });
}

void CharacterEmptyAnimReceiver::ShootStart() {
    if (characterManagerSC) characterManagerSC->ShootStartE();
}

void CharacterEmptyAnimReceiver::DunkReleaseBall() {
    if (characterManagerSC) characterManagerSC->DunkReleaseBallE();
}

void CharacterEmptyAnimReceiver::DunkToGround() {
    if (characterManagerSC) characterManagerSC->DunkToGroundE();
}

}  // namespace hr
