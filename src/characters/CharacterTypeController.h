#pragma once
#include <vector>

#include "characters/CharacterType.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

// Shows one of the model's looks and hides the rest.
class CharacterTypeController : public platform::Component {
public:
    std::vector<platform::SceneObject*> allObjects;  // from the template
    std::vector<CharacterType> characterTypes;       // from the template

    // Shows the look of the side's stored index, clamped into the list.
    void SetCharacter(bool player);
    void SetCharacterWithIND(int index);
    // The kit of the look at the index, clamped as SetCharacterWithIND clamps it; grey without
    // looks.
    platform::Color Kit(int index) const;
};

}  // namespace hr
