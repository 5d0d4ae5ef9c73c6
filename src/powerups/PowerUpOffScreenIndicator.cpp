#include "powerups/PowerUpOffScreenIndicator.h"

#include "characters/CharacterManagerSC.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "powerups/OffScreenPlacement.h"
#include "powerups/PowerUps.h"

namespace hr {

void PowerUpOffScreenIndicator::RemapReferences(const platform::CloneMap& map) {
    indicator = map.Map(indicator);
    arrowHolder = map.Map(arrowHolder);
    icon = map.Map(icon);
    powerUps = map.Map(powerUps);
    mainCamera = map.Map(mainCamera);
}

void PowerUpOffScreenIndicator::OnCreate() {
    powerUps = GetScene().Find<PowerUps>(true);
}

void PowerUpOffScreenIndicator::OnActivate() {
    if (!EventManagerController::_instance) return;
    auto& e = bus();
    e.OnSceneChange.Subscribe(this, &PowerUpOffScreenIndicator::Reset);
    e.OnPowerUpSpawn.Subscribe(this, &PowerUpOffScreenIndicator::PowerUpSpawn);
    e.OnPowerUpUse.Subscribe(this, &PowerUpOffScreenIndicator::PowerUpUse);
    e.OnPowerUpRemove.Subscribe(this, &PowerUpOffScreenIndicator::PowerUpRemove);
}

void PowerUpOffScreenIndicator::OnDeactivate() {
    if (!EventManagerController::_instance) return;
    auto& e = bus();
    e.OnSceneChange.Unsubscribe(this, &PowerUpOffScreenIndicator::Reset);
    e.OnPowerUpSpawn.Unsubscribe(this, &PowerUpOffScreenIndicator::PowerUpSpawn);
    e.OnPowerUpUse.Unsubscribe(this, &PowerUpOffScreenIndicator::PowerUpUse);
    e.OnPowerUpRemove.Unsubscribe(this, &PowerUpOffScreenIndicator::PowerUpRemove);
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
    active = false;
    if (indicator) indicator->SetActive(false);
}

void PowerUpOffScreenIndicator::OnAfterFrame() {
    if (!active) return;
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    if (!powerUps || !mainCamera || !player) {
        if (indicator) indicator->SetActive(false);
        return;
    }
    offscreen::Apply(
        offscreen::Place(*mainCamera, powerUps->Position(), player->GetTransform().Position()),
        *mainCamera, indicator, arrowHolder);
}

}  // namespace hr
