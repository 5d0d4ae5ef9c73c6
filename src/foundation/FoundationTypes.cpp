/*
 * Binds text names to the foundation's enum values and component types, so that data read through
 * the asset system can refer to them. A single function does it all, filling the two enum tables
 * first and then the global component registry. The strings are independent of the C++
 * identifiers, so renaming one side leaves the other as it was.
 */
#include "foundation/EventManagerController.h"
#include "foundation/ParticleEffects.h"
#include "foundation/PlayerStatsController.h"
#include "foundation/PowerUpType.h"
#include "platform/assets/Reflect.h"

namespace hr {

using platform::ComponentRegistry;
using platform::RegisterEnum;

// Has to run before data using these names is loaded. Nothing is derived from the declarations, so
// a new enumerator or component needs its own entry here.
void RegisterFoundationTypes() {
    // Keys are matched by spelling: "lighting" is the name that gives value 4.
    RegisterEnum<PowerUpType>({{"none", PowerUpType::none},
                               {"cola", PowerUpType::cola},
                               {"ice", PowerUpType::ice},
                               {"fireBall", PowerUpType::fireBall},
                               {"lighting", PowerUpType::lighting},
                               {"rocket", PowerUpType::rocket},
                               {"goldenBall", PowerUpType::goldenBall}});
    // Covers the 29 enumerators from 0 to 28. The pair makes the mapping, not the position, and
    // capitals differ between keys, as in "ColaPowerUpTrail" and "fireBallPowerUpTrail".
    RegisterEnum<ParticleEffects>({
        {"point2", ParticleEffects::point2},
        {"point3", ParticleEffects::point3},
        {"ballAir", ParticleEffects::ballAir},
        {"ballGroundHit", ParticleEffects::ballGroundHit},
        {"stealBall", ParticleEffects::stealBall},
        {"hoopHit", ParticleEffects::hoopHit},
        {"playerHitGround", ParticleEffects::playerHitGround},
        {"dunk", ParticleEffects::dunk},
        {"ballActivate", ParticleEffects::ballActivate},
        {"ballDeActivate", ParticleEffects::ballDeActivate},
        {"slamDunkTrail", ParticleEffects::slamDunkTrail},
        {"ColaPowerUpPickUp", ParticleEffects::ColaPowerUpPickUp},
        {"ColaPowerUpTrail", ParticleEffects::ColaPowerUpTrail},
        {"PowerUpSpawn", ParticleEffects::PowerUpSpawn},
        {"icePowerUpPickUp", ParticleEffects::icePowerUpPickUp},
        {"iceBox", ParticleEffects::iceBox},
        {"icePowerUpEnd", ParticleEffects::icePowerUpEnd},
        {"fireBallPowerUpPickUp", ParticleEffects::fireBallPowerUpPickUp},
        {"fireBallPowerUpTrail", ParticleEffects::fireBallPowerUpTrail},
        {"lightingPowerUpPickUp", ParticleEffects::lightingPowerUpPickUp},
        {"lightingPowerUpTrail", ParticleEffects::lightingPowerUpTrail},
        {"lightingPowerUpStrike", ParticleEffects::lightingPowerUpStrike},
        {"lightingPowerUpTrailPlayer", ParticleEffects::lightingPowerUpTrailPlayer},
        {"rocketPowerUpPickUp", ParticleEffects::rocketPowerUpPickUp},
        {"rocketPowerUpExplosion", ParticleEffects::rocketPowerUpExplosion},
        {"rocketPowerUpTrail", ParticleEffects::rocketPowerUpTrail},
        {"goldenBallPowerUpPickUp", ParticleEffects::goldenBallPowerUpPickUp},
        {"goldenBallPowerUpTrail", ParticleEffects::goldenBallPowerUpTrail},
        {"point5", ParticleEffects::point5},
    });
    // Held by reference so that the registrations land in the shared registry.
    auto& reg = ComponentRegistry::Global();
    reg.Register<EventManagerController>("EventManagerController");
    reg.Register<PlayerStatsController>("PlayerStatsController");
}

}  // namespace hr
