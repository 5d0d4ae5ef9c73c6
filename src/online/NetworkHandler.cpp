#include "online/NetworkHandler.h"

#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/Utilities.h"
#include "platform/assets/Resources.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Scene.h"
#include "platform/input/Controls.h"
#include "platform/input/DeviceInput.h"
#include "ui/GameUIController.h"

namespace hr {

using platform::net::GameMode;
using platform::net::NetworkRunner;
using platform::net::PlayerRef;
using platform::net::StartGameArgs;

void NetworkHandler::OnCreate() {
    // Every scene that offers online play has a handler; the one that came through the scene
    // change keeps its room and takes over this scene's interface.
    for (NetworkHandler* other : GetScene().FindAll<NetworkHandler>(true))
        if (other != this && !other->IsDestroyed() && !other->Object().IsDestroyed() &&
            other->Object().IsPersistent()) {
            other->gameUIController = gameUIController;
            GetScene().Destroy(Object());
            return;
        }
    if (!loader) loader = &Object().AddComponent<platform::net::NetworkSceneLoader>();
}

void NetworkHandler::OnActivate() {
    subscriptions.Add(GetEngine().Service<EventBus>().OnSceneChange, this,
                      &NetworkHandler::SceneChange);
}

void NetworkHandler::OnDestroy() {
    if (networkRunner) networkRunner->RemoveCallbacks(this);
}

bool NetworkHandler::Connect() {
    if (!Utilities::InternetStatus()) {
        if (gameUIController) gameUIController->LostConnectionPopup("No Internet Connection!");
        return false;
    }
    // A second start while a room is open changes nothing: emptying the list here would leave
    // the master client waiting for ever, its count of two never reached.
    if (networkRunner) return false;
    players.clear();
    auto& made = platform::Resources::Instantiate(GetScene(), networkRunnerPrefab, &GetTransform());
    networkRunner = made.Get<NetworkRunner>();
    if (!networkRunner) {
        platform::DebugLog(networkRunnerPrefab + " has no NetworkRunner");
        GetScene().Destroy(made);
        return false;
    }
    networkRunner->AddCallbacks(this);
    return true;
}

void NetworkHandler::Start(const StartGameArgs& args) {
    networkRunner->ProvideInput = true;
    networkRunner->StartGame(args);
}

void NetworkHandler::StartQuickGame() {
    if (!Connect()) return;
    connected = true;
    Start({GameMode::Shared, {}, std::string(platform::net::kLobbyName), 2, loader});
}

void NetworkHandler::StartRoomGame(const std::string& sessionName) {
    if (sessionName.empty()) return;
    if (!Connect()) return;
    connected = true;
    if (gameUIController) gameUIController->MultiplayerMatchSetup();
    Start({GameMode::AutoHostOrClient, sessionName, sessionName, 2, loader});
}

void NetworkHandler::CloseConnection() {
    connected = false;
    if (networkRunner) networkRunner->Shutdown();
}

void NetworkHandler::OnFrame() {
    auto* device = GetEngine().FindService<platform::DeviceInput>();
    if (device && device->KeyWentDown("C")) StartQuickGame();
    if (GetEngine().Service<platform::Controls>().ShotReleasedThisFrame()) _mouseButton0 = true;
}

void NetworkHandler::OnInput(NetworkRunner& runner, NetworkInputData& input) {
    auto& controls = GetEngine().Service<platform::Controls>();
    float h = controls.GetAxis(Config::horizontal), v = controls.GetAxis(Config::vertical);
    // The client peer sees the court turned round, so its stick is turned round too.
    input.input = runner.IsSharedModeMasterClient() ? platform::Vec2(h, v) : platform::Vec2(-h, -v);
    input.buttons = _mouseButton0 ? MOUSEBUTTON1 : 0;
    _mouseButton0 = false;
}

void NetworkHandler::OnConnectedToServer(NetworkRunner& runner) {
    platform::DebugLog("Connected");
    runner.Spawn(networkPlayerPrefab, platform::Vec3(0.f), platform::IdentityQuat(), true);
}

void NetworkHandler::OnPlayerJoined(NetworkRunner& runner, PlayerRef player) {
    platform::DebugLog("PlayerJoined");
    if (runner.IsSharedModeMasterClient()) players.push_back(player);
    if (players.size() == 2) {
        runner.SetSessionOpen(false);
        runner.LoadScene("LevelNetwork");
    }
}

void NetworkHandler::OnSceneLoadDone(NetworkRunner& runner) {
    bool master = runner.IsSharedModeMasterClient();
    GetEngine().Service<EventBus>().OnNetworkSceneLoaded.Raise(master);
    if (!master) return;
    runner.Spawn(networkBallPrefab, platform::Vec3(0.f, 2.f, 0.f), platform::IdentityQuat(), false);
    runner.Spawn(networkPowerUps);
}

void NetworkHandler::OnPlayerLeft(NetworkRunner& runner, PlayerRef) {
    runner.Shutdown();
}

void NetworkHandler::OnDisconnectedFromServer(NetworkRunner& runner) {
    platform::DebugLog("Disconnected");
    runner.Shutdown();
}

void NetworkHandler::OnConnectFailed(NetworkRunner& runner, const std::string&,
                                     platform::net::ConnectFailReason) {
    platform::DebugLog("Connection Failed");
    runner.Shutdown();
}

void NetworkHandler::OnShutdown(NetworkRunner& runner, platform::net::ShutdownReason) {
    runner.RemoveCallbacks(this);
    if (!runner.Object().IsDestroyed()) GetScene().Destroy(runner.Object());
    players.clear();
    networkRunner = nullptr;
}

}  // namespace hr
