#include "characters/CharacterManagerSC.h"

namespace hr {

// Placeholders until possession, shooting, dunking and the restarts bring their full rules:
// each ends its action so a character is never left stuck in it.

void CharacterManagerSC::ShootReady() {}

void CharacterManagerSC::TryToStealBallE() {
    tryToStealBall = false;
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
