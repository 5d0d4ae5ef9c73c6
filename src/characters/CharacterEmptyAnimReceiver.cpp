#include "characters/CharacterEmptyAnimReceiver.h"

#include "characters/CharacterManagerSC.h"

namespace hr {

void CharacterEmptyAnimReceiver::OnCreate() {
    characterManagerSC = Get<CharacterManagerSC>();
    // Steal and shot outcomes arrive from the master client; the events are only swallowed.
    RegisterMessage("TryingToStealBall", [this](int) { TryingToStealBall(); });
    RegisterMessage("ShootStart", [this](int) { ShootStart(); });
    RegisterMessage("Shoot", [this](int) { Shoot(); });
    RegisterMessage("DunkReleaseBall", [this](int) { DunkReleaseBall(); });
    RegisterMessage("DunkToGround", [this](int) { DunkToGround(); });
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
