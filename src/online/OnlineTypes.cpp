/*
 * Registers the online components in the global registry, each under a string name with the fields
 * that can be reached by name. The networking layer's own types go in first, through
 * RegisterNetTypes. Members left out of a field list have to be set by code.
 */
#include "online/ClientPlayerController.h"
#include "online/NetworkBall.h"
#include "online/NetworkGameManager.h"
#include "online/NetworkHandler.h"
#include "online/NetworkPlayer.h"
#include "online/NetworkPowerUps.h"
#include "platform/assets/Reflect.h"
#include "platform/net/NetTypes.h"
#include "ui/GameUIController.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

void RegisterOnlineTypes() {
    platform::net::RegisterNetTypes();
    auto& reg = ComponentRegistry::Global();
    using N = NetworkHandler;
    // Only the prefab names and the interface reference are listed. The runner, the loader, the
    // player list and the flags are state of a running room and stay out.
    reg.Register<N>("NetworkHandler", FieldList<N>()
                                          .Add("networkRunnerPrefab", &N::networkRunnerPrefab)
                                          .Add("networkPlayerPrefab", &N::networkPlayerPrefab)
                                          .Add("networkBallPrefab", &N::networkBallPrefab)
                                          .Add("networkPowerUps", &N::networkPowerUps)
                                          .Add("gameUIController", &N::gameUIController));
    // The character and controller references aren't listed, so they must be bound after the
    // object is created; rgBody has a fallback in NetworkPlayer::OnCreate.
    reg.Register<NetworkPlayer>("NetworkPlayer",
                                FieldList<NetworkPlayer>().Add("rgBody", &NetworkPlayer::rgBody));
    reg.Register<NetworkBall>("NetworkBall", FieldList<NetworkBall>());
    // An empty list still registers the type, but powerUps has to be assigned in code.
    reg.Register<NetworkPowerUps>("NetworkPowerUps", FieldList<NetworkPowerUps>());
    using M = NetworkGameManager;
    reg.Register<M>("NetworkGameManager", FieldList<M>()
                                              .Add("playerPrefab", &M::playerPrefab)
                                              .Add("clientPlayerHelper", &M::clientPlayerHelper)
                                              .Add("SetupPrefab", &M::SetupPrefab)
                                              .Add("cameraObj", &M::cameraObj));
    reg.Register<MultiplayerGameplayManager>("MultiplayerGameplayManager",
                                             FieldList<MultiplayerGameplayManager>());
}

}  // namespace hr
