/*
 * Tells the component registry about the power-up components and which of their fields it handles,
 * under string names. Add lists fields such as speeds and child objects that come with the
 * template; RemapOnly lists pointers that are filled while the game runs. Plain run state such as
 * _time or startSpawning is in neither list.
 */
#include "ball/BasketballMeshController.h"
#include "platform/assets/Reflect.h"
#include "powerups/BallOffscreenIndicator.h"
#include "powerups/PowerUpController.h"
#include "powerups/PowerUpIdle.h"
#include "powerups/PowerUpOffScreenIndicator.h"
#include "powerups/PowerUps.h"
#include "powerups/RocketLaunchController.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

void RegisterPowerUpTypes() {
    auto& reg = ComponentRegistry::Global();
    // PowerUpSetup is a plain struct, not a component, so it is described apart, ahead of
    // PowerUps, whose powerUpSetups list holds it. The keys repeat the member spelling,
    // powerUpObect included.
    platform::RegisterStruct<PowerUpSetup>(FieldList<PowerUpSetup>()
                                               .Add("powerUpType", &PowerUpSetup::powerUpType)
                                               .Add("powerUpObect", &PowerUpSetup::powerUpObect)
                                               .Add("powerUpIcon", &PowerUpSetup::powerUpIcon));
    // Setup and SpawnPowerUp fill the two point lists and PowerUpUse sets the user, so these are
    // not template values.
    reg.Register<PowerUps>("PowerUps",
                           FieldList<PowerUps>()
                               .Add("powerUpSpawnPointsHolder", &PowerUps::powerUpSpawnPointsHolder)
                               .Add("rocketLaunchController", &PowerUps::rocketLaunchController)
                               .Add("powerUpSetups", &PowerUps::powerUpSetups)
                               .RemapOnly("activeSpawnPoints", &PowerUps::activeSpawnPoints)
                               .RemapOnly("selectedSpawnPoints", &PowerUps::selectedSpawnPoints)
                               .RemapOnly("currentPowerUpUser", &PowerUps::currentPowerUpUser));
    // Has no fields to list.
    reg.Register<PowerUpController>("PowerUpController");
    using R = RocketLaunchController;
    // PowerUpUse sets target anew at each launch.
    reg.Register<R>("RocketLaunchController", FieldList<R>()
                                                  .Add("moveSpeed", &R::moveSpeed)
                                                  .Add("rotateSpeed", &R::rotateSpeed)
                                                  .Add("speed", &R::speed)
                                                  .RemapOnly("target", &R::target));
    using B = BallOffscreenIndicator;
    reg.Register<B>("BallOffscreenIndicator", FieldList<B>()
                                                  .Add("indicator", &B::indicator)
                                                  .Add("arrowHolder", &B::arrowHolder)
                                                  .Add("uiBall", &B::uiBall)
                                                  .RemapOnly("mainCamera", &B::mainCamera));
    using P = PowerUpOffScreenIndicator;
    // powerUps is looked up in OnCreate and mainCamera in Reset, hence RemapOnly for both.
    reg.Register<P>("PowerUpOffScreenIndicator", FieldList<P>()
                                                     .Add("indicator", &P::indicator)
                                                     .Add("arrowHolder", &P::arrowHolder)
                                                     .Add("icon", &P::icon)
                                                     .RemapOnly("powerUps", &P::powerUps)
                                                     .RemapOnly("mainCamera", &P::mainCamera));
    // The home position and the phase are left out: OnCreate and OnActivate set them.
    reg.Register<PowerUpIdle>("PowerUpIdle", FieldList<PowerUpIdle>()
                                                 .Add("spinSpeed", &PowerUpIdle::spinSpeed)
                                                 .Add("bobHeight", &PowerUpIdle::bobHeight)
                                                 .Add("bobSpeed", &PowerUpIdle::bobSpeed));
}

}  // namespace hr
