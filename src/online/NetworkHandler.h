#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/NetworkLinks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/NetworkRunner.h"

namespace hr {

class GameUIController;

using NetworkInputData = platform::net::InputRecord;
inline constexpr uint8_t MOUSEBUTTON1 = 1;

// The game's one door to the networking layer: opens or joins the room of an online match,
// owns its runner, supplies this peer's input every tick, and answers the runner's
// notifications (own player on connection, the scene switch on the second join, ball and
// power-ups on the master client, shutdown on any loss).
class NetworkHandler : public OnlineRoomLink, public platform::net::NetworkRunnerCallbacks {
public:
    std::string networkRunnerPrefab = "NetworkRunner";  // from the scene, as the next three
    std::string networkPlayerPrefab = "NetworkPlayer";
    std::string networkBallPrefab = "NetworkBall";
    std::string networkPowerUps = "NetworkPowerUps";
    // From the scene; the handler outlives the scenes it passes through, so it may find it gone.
    platform::Ref<GameUIController> gameUIController;
    platform::net::NetworkRunner* networkRunner = nullptr;
    platform::net::NetworkSceneLoader* loader = nullptr;
    std::vector<platform::net::PlayerRef> players;
    bool connected = false;
    bool _mouseButton0 = false;

    // The online match's length for both phones, from the master client; 0 for the game's own.
    static inline int matchSeconds = 0;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void StartQuickGame() override;
    void StartRoomGame(const std::string& sessionName) override;
    void CloseConnection() override;
    void StartTheMatch() override;
    bool InRoom() const override { return networkRunner != nullptr; }
    bool OpponentFound() const override {
        return networkRunner && networkRunner->ActivePlayers().size() >= 2;
    }

    void OnConnectedToServer(platform::net::NetworkRunner& runner) override;
    void OnDisconnectedFromServer(platform::net::NetworkRunner& runner) override;
    void OnConnectFailed(platform::net::NetworkRunner& runner, const std::string& address,
                         platform::net::ConnectFailReason reason) override;
    void OnPlayerJoined(platform::net::NetworkRunner& runner,
                        platform::net::PlayerRef player) override;
    void OnPlayerLeft(platform::net::NetworkRunner& runner,
                      platform::net::PlayerRef player) override;
    void OnInput(platform::net::NetworkRunner& runner, NetworkInputData& input) override;
    void OnSceneLoadDone(platform::net::NetworkRunner& runner) override;
    void OnShutdown(platform::net::NetworkRunner& runner,
                    platform::net::ShutdownReason reason) override;
    void OnObjectSpawned(platform::net::NetworkRunner& runner,
                         platform::net::NetworkObject& object) override;

    // The set-up of the online scene hears of each networked object once, once it listens.
    void Announce(platform::net::NetworkObject& object);

private:
    // The menus leave for the practice hub or a match against the computer: the room goes.
    void SceneChange() { CloseConnection(); }
    bool Connect();
    // The room went mid-match: the side left wins by forfeit, or, when this phone lost the
    // server, the match stops where it is.
    void EndOnlineMatch(bool forfeitWin);
    void Start(const platform::net::StartGameArgs& args);
    // How the room ended, for the screens: the other side went, or this one lost the server.
    enum class Loss : uint8_t { None, OpponentLeft, ConnectionLost };
    Loss loss_ = Loss::None;
    bool sceneReady_ = false;
    std::vector<uint16_t> announced_;
};

}  // namespace hr
