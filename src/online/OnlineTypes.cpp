/*
 * Registers the networking layer's types and then NetworkHandler, so that the component can be
 * created by name and its fields filled from scene data.
 */
#include "online/NetworkHandler.h"
#include "platform/assets/Reflect.h"
#include "platform/net/NetTypes.h"
#include "ui/GameUIController.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

void RegisterOnlineTypes() {
    platform::net::RegisterNetTypes();
    using N = NetworkHandler;
    // Only the fields a scene supplies are listed; run-time state such as networkRunner, players
    // and connected is left out. Renaming a key here breaks its match with stored data.
    ComponentRegistry::Global().Register<N>("NetworkHandler",
                                            FieldList<N>()
                                                .Add("networkRunnerPrefab", &N::networkRunnerPrefab)
                                                .Add("networkPlayerPrefab", &N::networkPlayerPrefab)
                                                .Add("networkBallPrefab", &N::networkBallPrefab)
                                                .Add("networkPowerUps", &N::networkPowerUps)
                                                .Add("gameUIController", &N::gameUIController));
}

}  // namespace hr
