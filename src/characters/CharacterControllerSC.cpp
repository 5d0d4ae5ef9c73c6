/*
 * Relays animation events and physics steps to the character manager, which OnCreate looks up
 * once. Each handler tests that pointer first, so events without a manager do nothing.
 */
#include "characters/CharacterControllerSC.h"

#include "characters/AnimationMessages.h"
#include "characters/CharacterManagerSC.h"

namespace hr {

void CharacterControllerSC::OnCreate() {
    characterManagerSC = Get<CharacterManagerSC>();
    // The lambda copies the member pointer m.deciding, so a message name leads straight to a
    // method of this object; the int that comes with the message is ignored.
    for (const AnimationMessage& m : kAnimationMessages)
        RegisterMessage(m.name, [this, fn = m.deciding](int) { (this->*fn)(); });
}

void CharacterControllerSC::OnPhysicsStep() {
    if (characterManagerSC) characterManagerSC->MatchMechanics();
}

void CharacterControllerSC::TryingToStealBall() {
    if (characterManagerSC) characterManagerSC->TryingToStealBall_M();
}

void CharacterControllerSC::ShootStart() {
    if (characterManagerSC) characterManagerSC->ShootStart_M();
}

void CharacterControllerSC::Shoot() {
    // The ball may have been stolen between the wind-up and the release.
    if (characterManagerSC && characterManagerSC->IHaveBall()) characterManagerSC->Shoot_M();
}

void CharacterControllerSC::DunkReleaseBall() {
    if (characterManagerSC) characterManagerSC->DunkReleaseBall_M();
}

// Calls the E method directly, as CharacterEmptyAnimReceiver does, where the other handlers here
// go through an _M method.
void CharacterControllerSC::DunkToGround() {
    if (characterManagerSC) characterManagerSC->DunkToGroundE();
}

void CharacterControllerSC::Stand() {
    if (characterManagerSC) characterManagerSC->Stand_M();
}

void CharacterControllerSC::LightingStand() {
    if (characterManagerSC) characterManagerSC->LightingStand_M();
}

void CharacterControllerSC::ExplodeStand() {
    if (characterManagerSC) characterManagerSC->ExplodeStand_M();
}

}  // namespace hr
