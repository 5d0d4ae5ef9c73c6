#include "characters/PlayerController.h"

#include "characters/CharacterManagerSC.h"
#include "foundation/GlobalVariables.h"

namespace hr {

void PlayerController::OnCreate() {
    rgBody = Object().Get<platform::RigidBody>();
    characterManagerSC = FindInChildren<CharacterManagerSC>(true);
    // The assembly reads this right after the copy is made.
    GlobalVariables::playerManager = characterManagerSC;
}

}  // namespace hr
