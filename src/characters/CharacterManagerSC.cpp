#include "characters/CharacterManagerSC.h"

namespace hr {

void CharacterManagerSC::SetOpponent() {
    for (CharacterManagerSC* c : GetScene().FindAll<CharacterManagerSC>(true))
        if (c != this) oppCharacterManagerSC = c;
}

}  // namespace hr
