#include "ball/BasketballMeshController.h"

#include "foundation/GlobalVariables.h"
#include "platform/core/SceneObject.h"

namespace hr {

void BasketballMeshController::SetTheBall() {
    // An index this list does not have keeps the look the template shows.
    int ind = GlobalVariables::ballInd;
    if (ind < 0 || ind >= static_cast<int>(balls.size()) || !balls[ind]) return;
    for (platform::SceneObject* look : balls)
        if (look) look->SetActive(false);
    balls[ind]->SetActive(true);
}

}  // namespace hr
