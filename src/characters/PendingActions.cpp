#include "characters/CharacterManagerSC.h"

namespace hr {

// Placeholders until shooting, dunking and the restarts bring their full rules: each ends its
// action so a character is never left stuck in it.

void CharacterManagerSC::ShootReady() {}
void CharacterManagerSC::ShootStart_M() {
    shootingStart = false;
}
void CharacterManagerSC::ShootStartE() {
    shootingStart = false;
}
void CharacterManagerSC::Shoot_M() {
    shooting = false;
}
void CharacterManagerSC::Goal() {}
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
