#include "characters/CharacterManagerSC.h"

namespace hr {

// Stand-ups that end a knock-down, reached from the animation side.

void CharacterManagerSC::Stand_M() {
    fall = false;
    Unlock();
}

void CharacterManagerSC::LightingStand_M() {
    fall = false;
    lighting = false;
    Unlock();
}

void CharacterManagerSC::ExplodeStand_M() {
    fall = false;
    explode = false;
    Unlock();
}

void CharacterManagerSC::DunkToGround_M() {
    DunkToGroundE();
}

}  // namespace hr
