/*
 * Carries an online room from the first connection to its end, and tells the rest of the game
 * about it through the event bus. Connect makes a runner and registers for its callbacks; from
 * then on the runner drives the joining, the scene load, the input and the shutdown. Objects are
 * announced once the network scene is ready, because NetworkGameManager ignores them earlier. The
 * ways a room can break note their cause in loss_ and shut the runner down, so OnShutdown is the
 * one place that cleans up and reports.
 */
#include "online/NetworkHandler.h"

#include <algorithm>

#include "characters/CharacterManagerSC.h"
#include "flow/PlayTimeController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "online/CourtFrame.h"
#include "online/NetworkGameManager.h"
#include "online/NetworkPlayer.h"
#include "online/NetworkPowerUps.h"
#include "platform/assets/Resources.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Scene.h"
#include "platform/input/Controls.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Camera.h"
#include "ui/GameUIController.h"

namespace hr {

using platform::net::GameMode;
using platform::net::NetworkObject;
using platform::net::NetworkRunner;
using platform::net::ObjectKind;
using platform::net::PlayerRef;
using platform::net::StartGameArgs;

void NetworkHandler::OnCreate() {
    // Every scene that offers online play has a handler; the one that came through the scene
    // change keeps its room and takes over this scene's interface.
    for (NetworkHandler* other : GetScene().FindAll<NetworkHandler>(true))
        if (other != this && !other->IsDestroyed() && !other->Object().IsDestroyed() &&
            other->Object().IsPersistent()) {
            other->gameUIController = gameUIController;
            // Returning before the loader is made leaves this duplicate without one; the
            // persistent handler keeps its own.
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
    // A runner that outlives this handler must not call back into it.
    if (networkRunner) networkRunner->RemoveCallbacks(this);
}

// True means there is a new runner with this handler registered and the state of the last room
// cleared. On false there is nothing to start, so callers must stop there.
bool NetworkHandler::Connect() {
    if (!Utilities::InternetStatus()) {
        if (gameUIController) gameUIController->LostConnectionPopup("No Internet Connection!");
        return false;
    }
    // A second start while a room is open changes nothing: emptying the list here would leave
    // the master client waiting for ever, its count of two never reached.
    if (networkRunner) return false;
    players.clear();
    // The runner is made as a child of the handler, so it stays with it through the scene change.
    auto& made = platform::Resources::Instantiate(GetScene(), networkRunnerPrefab, &GetTransform());
    networkRunner = made.Get<NetworkRunner>();
    if (!networkRunner) {
        platform::DebugLog(networkRunnerPrefab + " has no NetworkRunner");
        GetScene().Destroy(made);
        return false;
    }
    networkRunner->AddCallbacks(this);
    networkRunner->matchSeconds = matchSeconds;
    loss_ = Loss::None;
    sceneReady_ = false;
    announced_.clear();
    return true;
}

// Only to be called after Connect has returned true, since the runner is used unchecked.
void NetworkHandler::Start(const StartGameArgs& args) {
    networkRunner->ProvideInput = true;
    networkRunner->StartGame(args);
}

void NetworkHandler::StartQuickGame() {
    if (!Connect()) return;
    // Set before the start, so that a room failing at once is still reported by OnShutdown instead
    // of ending quietly.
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
    // Cleared before the shutdown: OnShutdown takes this as the player's own choice and shows no
    // message.
    connected = false;
    if (networkRunner) networkRunner->Shutdown();
}

void NetworkHandler::StartTheMatch() {
    if (auto* manager = GetScene().Find<NetworkGameManager>(true)) {
        manager->StartTheMatch();
        // From here the match shows what it has even if the room goes.
        if (networkRunner && manager->Started()) networkRunner->keepObjectsOnShutdown = true;
    }
}

void NetworkHandler::OnFrame() {
    auto* device = GetEngine().FindService<platform::DeviceInput>();
    // The debug key starts what the random-match control does, its search screen included.
    if (device && device->KeyWentDown("C")) {
        if (GameUIController* ui = gameUIController.Get(); ui && !networkRunner)
            ui->MultiplayerRandomMatch();
        else
            StartQuickGame();
    }
    // Frames and network ticks do not line up, so a release seen in a frame is kept until the next
    // OnInput collects it.
    if (GetEngine().Service<platform::Controls>().ShotReleasedThisFrame()) _mouseButton0 = true;
}

void NetworkHandler::OnInput(NetworkRunner& runner, NetworkInputData& input) {
    auto& controls = GetEngine().Service<platform::Controls>();
    float h = controls.GetAxis(Config::horizontal), v = controls.GetAxis(Config::vertical);
    // The stick as a direction on the court: the master client moves both players by it.
    platform::Camera* camera = platform::Camera::Main(GetScene());
    input.input = CourtFrame::FromStick(h, v, camera ? &camera->GetTransform() : nullptr,
                                        runner.IsSharedModeMasterClient());
    input.buttons = _mouseButton0 ? MOUSEBUTTON1 : 0;
    // Cleared once sent, so one release goes out with one input and does not repeat as further
    // shots.
    _mouseButton0 = false;
}

void NetworkHandler::OnConnectedToServer(NetworkRunner& runner) {
    platform::DebugLog("Connected");
    runner.Spawn(networkPlayerPrefab, platform::Vec3(0.f), platform::IdentityQuat(), true);
}

void NetworkHandler::OnPlayerJoined(NetworkRunner& runner, PlayerRef player) {
    platform::DebugLog("PlayerJoined");
    // The list fills on the master client alone. After the first join it holds one and nothing
    // happens; the second makes two, and the master client closes the session and loads the level.
    // On the client peer the list stays empty, so it does not ask for the scene itself.
    if (runner.IsSharedModeMasterClient()) players.push_back(player);
    if (players.size() == 2) {
        runner.SetSessionOpen(false);
        runner.LoadScene("LevelNetwork");
    }
}

void NetworkHandler::OnSceneLoadDone(NetworkRunner& runner) {
    bool master = runner.IsSharedModeMasterClient();
    // Raised before any object is announced: NetworkGameManager builds the court here and drops
    // players that come before it.
    GetEngine().Service<EventBus>().OnNetworkSceneLoaded.Raise(master);
    sceneReady_ = true;
    // The players came with the room, before the set-up listened: it hears of them now, the
    // other side's first, then each object made from here on as it comes.
    std::vector<NetworkObject*> objects = runner.Objects();
    // Ranks are 0 for the other side's player, 1 for one's own and 2 for the rest. A list of own
    // player, ball, other player becomes other, own, ball; the stable sort keeps equal ranks in
    // the order they had.
    std::stable_sort(objects.begin(), objects.end(), [](NetworkObject* a, NetworkObject* b) {
        auto rank = [](NetworkObject* o) {
            if (o->kind != ObjectKind::Player) return 2;
            return o->HasInputAuthority() ? 1 : 0;
        };
        return rank(a) < rank(b);
    });
    for (NetworkObject* o : objects) Announce(*o);
    if (!master) return;
    // Spawned by the master client alone, so the room gets one ball and one set of power-ups.
    runner.Spawn(networkBallPrefab, platform::Vec3(0.f, 2.f, 0.f), platform::IdentityQuat(), false);
    runner.Spawn(networkPowerUps);
}

void NetworkHandler::OnObjectSpawned(NetworkRunner&, NetworkObject& object) {
    Announce(object);
}

// Passes an object on once. One that comes too early is not recorded, so OnSceneLoadDone can still
// announce it later.
void NetworkHandler::Announce(NetworkObject& object) {
    if (!sceneReady_ || GetScene().Name() != "LevelNetwork") return;
    if (std::find(announced_.begin(), announced_.end(), object.Id()) != announced_.end()) return;
    // Recorded before the event is raised, so a listener that causes the same object to be
    // announced again does not set off a second round.
    announced_.push_back(object.Id());
    EventBus& e = GetEngine().Service<EventBus>();
    switch (object.kind) {
        case ObjectKind::Player:
            if (auto* np = object.Object().Get<NetworkPlayer>())
                e.OnNetworkPlayerSpawned.Raise(np, object.HasInputAuthority());
            break;
        case ObjectKind::Ball:
            e.OnNetworkBallSpawned.Raise(&object.GetTransform());
            break;
        case ObjectKind::PowerUps:
            if (auto* p = object.Object().Get<NetworkPowerUps>())
                e.OnNetworkPowerUpsSpawned.Raise(p);
            break;
        case ObjectKind::None:
            break;
    }
}

void NetworkHandler::OnPlayerLeft(NetworkRunner& runner, PlayerRef) {
    // The cause must be noted before Shutdown, because OnShutdown reads it to tell a win by
    // forfeit from a lost connection.
    loss_ = Loss::OpponentLeft;
    runner.Shutdown();
}

void NetworkHandler::OnDisconnectedFromServer(NetworkRunner& runner) {
    platform::DebugLog("Disconnected");
    // An earlier cause is kept: if the opponent's leaving was already noted, a disconnect that
    // follows does not turn it into a lost connection.
    if (loss_ == Loss::None) loss_ = Loss::ConnectionLost;
    runner.Shutdown();
}

void NetworkHandler::OnConnectFailed(NetworkRunner& runner, const std::string&,
                                     platform::net::ConnectFailReason) {
    platform::DebugLog("Connection Failed");
    if (loss_ == Loss::None) loss_ = Loss::ConnectionLost;
    runner.Shutdown();
}

void NetworkHandler::OnShutdown(NetworkRunner& runner, platform::net::ShutdownReason reason) {
    // Unregistering and clearing networkRunner come before the early return, so a room closed on
    // purpose also leaves the handler able to Connect again.
    runner.RemoveCallbacks(this);
    if (!runner.Object().IsDestroyed()) GetScene().Destroy(runner.Object());
    players.clear();
    networkRunner = nullptr;
    sceneReady_ = false;
    // A room the player closed ends quietly; any other end is shown.
    if (!connected) return;
    connected = false;
    using platform::net::ShutdownReason;
    // What the callbacks noted comes first; the reason given by the runner is used only when
    // nothing was noted.
    Loss loss = loss_;
    if (loss == Loss::None)
        loss = reason == ShutdownReason::OpponentLeft ? Loss::OpponentLeft : Loss::ConnectionLost;
    bool opponentLeft = loss == Loss::OpponentLeft;
    auto* manager = GetScene().Find<NetworkGameManager>(true);
    // Worked out before EndOnlineMatch, which declares the game over and would make this test
    // fail.
    bool midMatch = manager && manager->Started() && !GlobalVariables::gameOver;
    if (midMatch) EndOnlineMatch(opponentLeft);
    if (GameUIController* ui = gameUIController.Get())
        ui->OnlineRoomEnded(opponentLeft, midMatch, std::string(ShutdownReasonName(reason)));
}

void NetworkHandler::EndOnlineMatch(bool forfeitWin) {
    // Whoever is left decides the rest alone: both characters play on as offline ones.
    for (CharacterManagerSC* c :
         {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()}) {
        if (!c) continue;
        // Without a networked player and with isServer set, a character on the former client peer
        // also counts as the deciding side.
        c->networkPlayer = nullptr;
        c->isServer = true;
    }
    // The clock's routines are stopped before the timer is set, so a running countdown cannot
    // write over the zero.
    if (auto* clock = GetScene().Find<PlayTimeController>(true)) clock->StopAllRoutines();
    GlobalVariables::timer = 0.f;
    auto& e = GetEngine().Service<EventBus>();
    e.OnSetPlayTime.Raise("Time Over", 0.f);
    GlobalVariables::SetGameOver(true);
    if (!forfeitWin) {
        // Nothing moves on: the court stands as it was when the line went.
        e.OnLockControls.Raise(nullptr);
        return;
    }
    // Set before OnGameOver is raised, so listeners already find the forfeit in the stats.
    GlobalVariables::playerStats.forfeitWin = true;
    e.OnGameOver.Raise(true, false);
}

}  // namespace hr
