/*
 * Runs the registration function of each subsystem once per process, the platform's types first.
 */
#include "game/GameTypes.h"

#include "platform/assets/PlatformTypes.h"

namespace hr {

// Each subsystem registers its own types.
void RegisterFoundationTypes();
// Declared here, not included from headers: a signature that differs from the subsystem's
// definition shows up only when linking.
void RegisterCharacterTypes();
void RegisterBallTypes();
void RegisterAiTypes();
void RegisterFlowTypes();
void RegisterPresentationTypes();
void RegisterEffectsTypes();
void RegisterUiTypes();
void RegisterCrowdTypes();
void RegisterPowerUpTypes();
void RegisterOnlineTypes();

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls, so a repeated or nested call returns at once.
    done = true;
    platform::RegisterPlatformTypes();
    RegisterFoundationTypes();
    RegisterCharacterTypes();
    RegisterBallTypes();
    RegisterAiTypes();
    RegisterFlowTypes();
    RegisterPresentationTypes();
    RegisterEffectsTypes();
    RegisterUiTypes();
    RegisterCrowdTypes();
    RegisterPowerUpTypes();
    RegisterOnlineTypes();
}

}  // namespace hr
