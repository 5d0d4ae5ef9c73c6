/*
 * Follows the power-up on the court through bus events and keeps an arrow pointing at it. A spawn
 * sets active and the icon; a use or a removal clears active and hides the indicator. In between,
 * OnAfterFrame places it anew each frame, with the camera that Reset looks up on a scene change.
 */
#include "powerups/PowerUpOffScreenIndicator.h"

#include "characters/CharacterManagerSC.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "powerups/OffScreenPlacement.h"
#include "powerups/PowerUps.h"

namespace hr {

void PowerUpOffScreenIndicator::OnCreate() {
    powerUps = GetScene().Find<PowerUps>(true);
}

void PowerUpOffScreenIndicator::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnSceneChange, this, &PowerUpOffScreenIndicator::Reset);
    subscriptions.Add(e.OnPowerUpSpawn, this, &PowerUpOffScreenIndicator::PowerUpSpawn);
    subscriptions.Add(e.OnPowerUpUse, this, &PowerUpOffScreenIndicator::PowerUpUse);
    subscriptions.Add(e.OnPowerUpRemove, this, &PowerUpOffScreenIndicator::PowerUpRemove);
}

void PowerUpOffScreenIndicator::Reset() {
    mainCamera = platform::Camera::Main(GetScene());
    if (indicator) indicator->SetActive(false);
    active = false;
}

void PowerUpOffScreenIndicator::PowerUpSpawn(platform::Vec3, PowerUpType type) {
    active = true;
    if (!powerUps || !icon) return;
    for (const PowerUpSetup& s : powerUps->powerUpSetups)
        if (s.powerUpType == type) icon->icon = s.powerUpIcon;  // the last match wins
}

void PowerUpOffScreenIndicator::PowerUpUse(PowerUpType, bool) {
    PowerUpRemove();
}

void PowerUpOffScreenIndicator::PowerUpRemove() {
    // Hiding alone would not do: while active is set, OnAfterFrame may show the indicator again.
    active = false;
    if (indicator) indicator->SetActive(false);
}

void PowerUpOffScreenIndicator::OnAfterFrame() {
    if (!active) return;
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    // active stays set here, so the indicator can come back once all three are there.
    if (!powerUps || !mainCamera || !player) {
        if (indicator) indicator->SetActive(false);
        return;
    }
    offscreen::Apply(
        offscreen::Place(*mainCamera, powerUps->Position(), player->GetTransform().Position()),
        *mainCamera, indicator, arrowHolder);
}

}  // namespace hr
