#include "characters/CharacterManagerSC.h"

namespace hr {

// Placeholders until dunking and the restarts bring their full rules: each ends its action so a
// character is never left stuck in it.

bool CharacterManagerSC::CanDunk() {
    return false;
}
void CharacterManagerSC::DunkStart() {}
void CharacterManagerSC::SantraGoal() {}
void CharacterManagerSC::DunkReleaseBall_M() {}
void CharacterManagerSC::DunkReleaseBallE() {}
void CharacterManagerSC::DunkToGroundE() {
    dunkToGround = true;
}

void CharacterManagerSC::DunkDone() {
    dunking = false;
    Unlock();
}

void CharacterManagerSC::SantraDone_M() {
    santra = false;
    santraStill = false;
    Unlock();
}

void CharacterManagerSC::CornerDone() {
    corner = false;
    Unlock();
}

}  // namespace hr
