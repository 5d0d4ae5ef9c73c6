#pragma once
#include "platform/core/Component.h"

namespace hr {

class UIAvatarController;

// The arrows beside the player's avatar that step through the looks. The buttons name
// "SelectCharacterNext" and "SelectCharacterPrevious" among this object's children.
class SelectCharacterController : public platform::Component {
public:
    UIAvatarController* uIAvatarController = nullptr;  // from the template

    void OnCreate() override;
    // value +1 or -1: the next or the previous look, wrapping round the roster.
    void SelectCharacter(int value);
};

}  // namespace hr
