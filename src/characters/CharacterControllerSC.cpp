#include "characters/CharacterControllerSC.h"

#include "characters/CharacterManagerSC.h"

namespace hr {

void CharacterControllerSC::OnCreate() {
    characterManagerSC = Get<CharacterManagerSC>();
}

void CharacterControllerSC::OnPhysicsStep() {
    if (characterManagerSC) characterManagerSC->MatchMechanics();
}

}  // namespace hr
