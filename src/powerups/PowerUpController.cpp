/*
 * Runs Setup on the scene's PowerUps, if it finds one, at start.
 */
#include "powerups/PowerUpController.h"

#include "platform/core/Scene.h"
#include "powerups/PowerUps.h"

namespace hr {

void PowerUpController::OnFirstFrame() {
    if (auto* powerUps = GetScene().Find<PowerUps>(true)) powerUps->Setup();
}

}  // namespace hr
