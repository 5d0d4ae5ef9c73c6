#pragma once
#include "platform/core/Component.h"

namespace hr {

// A character's shooting skill per shot value, in percent; the character copies it at set-up.
class CharacterTalentController : public platform::Component {
public:
    int twoPointPercentage = 0;    // from the template
    int threePointPercentage = 0;  // from the template
    int fivePointPercentage = 0;   // from the template
};

}  // namespace hr
