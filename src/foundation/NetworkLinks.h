#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/net/NetworkObject.h"

namespace hr {

// The networked objects as the lower layers reach them: only their sends. Each is completed
// in online/, where it answers what arrives; a character, the ball, the power-ups and the
// interface hold the link and call the sends, which reach both peers by the protocol's
// delivery patterns (a send this peer may not make is refused with a warning).
class NetworkPlayerLink : public platform::net::NetworkBehaviour {
public:
    void RPC_ClientInfo(int charId, const std::string& userName);
    void RPC_ServerInfo(int charId, const std::string& userName);
    void RPC_Locked(bool _locked);
    void RPC_TryToStealBalll();
    void RPC_CantStealBalll();
    void RPC_GrabBall();
    void RPC_ShootReady();
    void RPC_Shoot(int point);
    void RPC_Goal(int point, int slider, bool goldenBall);
    void RPC_DunkStart();
    void RPC_DunkDone();
    void RPC_StealBall();
    void RPC_SantraDone();
    void RPC_CornerDone();
    void RPC_Lighting();
    void RPC_Explode();
    void RPC_GameOver(int result);

protected:
    NetworkPlayerLink() = default;
    NetworkPlayerLink(const NetworkPlayerLink& other) : NetworkBehaviour(other) {}
};

class NetworkBallLink : public platform::net::NetworkBehaviour {
public:
    // The master client's request to take the ball out of play reaches both peers; elsewhere
    // nothing is sent.
    void DeactivateBall(float deactivateTime, platform::Vec3 ballActivatePosition, float timer);

protected:
    NetworkBallLink() = default;
    NetworkBallLink(const NetworkBallLink& other) : NetworkBehaviour(other) {}
};

class NetworkPowerUpsLink : public platform::net::NetworkBehaviour {
public:
    void RPC_SpawnPowerUp(int spawnPointIndex, int powerUpIndex);
    void RPC_RemoveSpawnedPowerUp(bool piked);
    // _player: the taker is the sender's own character; _ballOwner 0 nobody, 1 the sender's own
    // character, 2 the other.
    void RPC_PickPowerUp(bool _player, int _ballOwner);

protected:
    NetworkPowerUpsLink() = default;
    NetworkPowerUpsLink(const NetworkPowerUpsLink& other) : NetworkBehaviour(other) {}
};

// The online room as the interface reaches it: the handler of the room (online/NetworkHandler).
class OnlineRoomLink : public platform::Component {
public:
    virtual void StartQuickGame() = 0;
    virtual void StartRoomGame(const std::string& sessionName) = 0;
    virtual void CloseConnection() = 0;
    // The online match's set-up starts the match on this peer.
    virtual void StartTheMatch() = 0;
    // A room is open or being opened.
    virtual bool InRoom() const = 0;
    // The room holds two: the online scene is on its way.
    virtual bool OpponentFound() const = 0;

protected:
    OnlineRoomLink() = default;
    OnlineRoomLink(const OnlineRoomLink& other) : Component(other) {}
};

}  // namespace hr
