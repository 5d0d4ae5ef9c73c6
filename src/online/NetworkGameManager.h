#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hr {

class CourtSetupController;
class CamController;
class NetworkPlayer;
class NetworkPowerUps;

// Builds the online match on each peer of the room: the court and the camera rig (turned round
// on the client peer, so each player sees the court from its own end), one character bound to
// each networked player, the ball and the power-ups wired to their networked counterparts, and
// the match start once the two phones have told each other who plays.
class NetworkGameManager : public platform::Component {
public:
    std::string playerPrefab = "NetworkCharacter";          // from the scene, as the next two
    std::string clientPlayerHelper = "ClientPlayerHelper";  //
    std::string SetupPrefab = "NetworkMatchSetup";          //
    platform::SceneObject* cameraObj = nullptr;             // from the scene: the stand-by camera
    CourtSetupController* courtSetupController = nullptr;
    CamController* camController = nullptr;
    int spawnCount = 0;
    bool isServer = false;
    int playerCount = 0;
    platform::Transform* networkBall = nullptr;
    std::vector<platform::Ref<NetworkPlayer>> networkPlayers;

    void OnActivate() override;
    void OnFirstFrame() override;

    void OnNetworkSceneLoaded(bool _isServer);
    void OnNetworkPlayerSpawned(NetworkPlayer* networkPlayer, bool HasInputAutority);
    void OnNetworkBallSpawned(platform::Transform* networkBallTransform);
    void OnNetworkPowerUpsSpawned(NetworkPowerUps* networkPowerUps);
    void PlayersAreReady();
    void StartTheMatch();

    // Both characters are bound and the ball is made: the match can start.
    bool Ready() const { return ready_; }
    bool Started() const { return started_; }
    // The client peer's information there and the master client's answer back, in seconds; -1
    // until the answer came.
    double ExchangeRoundTrip() const { return exchangeRoundTrip_; }
    void ServerInfoArrived();

private:
    void SendClientInfo();
    bool sceneLoaded_ = false;
    bool ready_ = false;
    bool started_ = false;
    bool clientInfoSent_ = false;
    double clientInfoSentAt_ = -1.0;
    double exchangeRoundTrip_ = -1.0;
};

// A local build of the online court: the court as either side of an online match sees it, with
// a local player and the computer opponent, and no networked object. It lets the turned court
// be played and looked at without a room.
class MultiplayerGameplayManager : public platform::Component {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace hr
