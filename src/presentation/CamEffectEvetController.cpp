/*
 * Passes the StopGoalEffec message on to the camera controller, which then returns to looking at
 * the play.
 */
#include "presentation/CamEffectEvetController.h"

#include "presentation/CamController.h"

namespace hr {

void CamEffectEvetController::OnCreate() {
    RegisterMessage("StopGoalEffec", [this](int) { StopGoalEffec(); });
}

void CamEffectEvetController::StopGoalEffec() {
    if (camController) camController->StopGoalEffect();
}

}  // namespace hr
