#pragma once
#include <memory>
#include <vector>

#include "ai/DiffucultyScriptable.h"
#include "platform/core/Component.h"

namespace hr {

class CharacterTalentController;
class NPCController;

// Adapts the opponent to the player: a stored level between matches, nudges within one.
class DynamicDiffuculty : public platform::Component {
public:
    // The index into this list is the difficulty.
    std::vector<std::shared_ptr<const DiffucultyScriptable>>
        diffucultyScriptables;  // from the template
    NPCController* nPCController = nullptr;
    CharacterTalentController* characterTalentController = nullptr;
    int startDiffuculty = 0;
};

}  // namespace hr
