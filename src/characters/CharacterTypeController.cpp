/*
 * Switches a model between looks by first hiding all the listed objects and then showing the
 * chosen look's own, so an object shared by several looks ends up visible.
 */
#include "characters/CharacterTypeController.h"

#include <algorithm>

#include "foundation/GlobalVariables.h"

namespace hr {

void CharacterTypeController::SetCharacter(bool player) {
    SetCharacterWithIND(player ? GlobalVariables::playerCharacterInd
                               : GlobalVariables::npcCharacterInd);
}

void CharacterTypeController::SetCharacterWithIND(int index) {
    for (auto* o : allObjects)
        if (o) o->SetActive(false);
    if (characterTypes.empty()) return;
    // With three looks, index 7 becomes 2 and -1 becomes 0; the return above keeps the upper bound
    // from being -1.
    index = std::clamp(index, 0, static_cast<int>(characterTypes.size()) - 1);
    for (auto* o : characterTypes[index].gameObjects)
        if (o) o->SetActive(true);
}

platform::Color CharacterTypeController::Kit(int index) const {
    if (characterTypes.empty()) return CharacterType{}.kitColor;
    return characterTypes[std::clamp(index, 0, static_cast<int>(characterTypes.size()) - 1)]
        .kitColor;
}

}  // namespace hr
