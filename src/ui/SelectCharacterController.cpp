/*
 * Steps the player through the looks and brings everything that shows the player in line with the
 * new index. OnCreate binds the two arrow buttons to SelectCharacter, which works on the shared
 * index in GlobalVariables.
 */
#include "ui/SelectCharacterController.h"

#include <vector>

#include "characters/CharacterManagerSC.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "foundation/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "ui/UIAvatarController.h"

namespace hr {

void SelectCharacterController::OnCreate() {
    std::vector<platform::Button*> buttons;
    Object().FindAllInChildren(buttons, true);
    for (platform::Button* b : buttons) {
        if (b->onClick == "SelectCharacterNext") b->handler = [this] { SelectCharacter(1); };
        if (b->onClick == "SelectCharacterPrevious") b->handler = [this] { SelectCharacter(-1); };
    }
}

void SelectCharacterController::SelectCharacter(int value) {
    // Switched off here and on again at the end, because the avatar widget reads the player's
    // index when it activates; the index has to change in between.
    if (uIAvatarController) uIAvatarController->Object().SetActive(false);
    GlobalVariables::playerCharacterInd += value;
    Utilities::ChangeCharacter(true, GetEngine().Settings());
    Utilities::ChangeCharacter(false);
    // The character on the court is updated as well, if there is one at the moment.
    if (CharacterManagerSC* p = GlobalVariables::playerManager.Get()) p->SetCharacterType(true);
    if (uIAvatarController) uIAvatarController->Object().SetActive(true);
    PlaySfx(Sfx::NetSwish);  // id 4: a new player swishes in
}

}  // namespace hr
