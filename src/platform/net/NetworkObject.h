#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/Protocol.h"

namespace hr::platform::net {

class NetworkRunner;

// A room member: the server's peer id; kNoPlayer is nobody.
using PlayerRef = uint16_t;
inline constexpr PlayerRef kNoPlayer = 0;

// What a peer's hands did in one network tick: the stick, each axis -1..1, and the buttons
// (bit 1: the primary touch was let go since the previous tick).
struct InputRecord {
    uint8_t buttons = 0;
    Vec2 input{0.f};
};

// The identity of an object every peer of a room shares. The server numbers it; the state
// authority's copy is the true one, the input authority's input drives it.
class NetworkObject : public Component {
public:
    ObjectKind kind = ObjectKind::None;  // from the template

    uint16_t Id() const { return id_; }
    PlayerRef StateAuthority() const { return stateAuthority_; }
    PlayerRef InputAuthority() const { return inputAuthority_; }
    bool HasStateAuthority() const;
    bool HasInputAuthority() const;
    NetworkRunner* Runner() const { return runner_; }

private:
    friend class NetworkRunner;
    uint16_t id_ = 0;
    PlayerRef stateAuthority_ = kNoPlayer;
    PlayerRef inputAuthority_ = kNoPlayer;
    NetworkRunner* runner_ = nullptr;
};

// Base of the components of a networked object: the tick hook, input, and remote calls by the
// three delivery patterns of the protocol table.
class NetworkBehaviour : public Component {
public:
    // Once the object has its identity and authorities, on every peer.
    virtual void Spawned() {}
    // Every network tick, on every peer, after the tick's input was polled.
    virtual void FixedUpdateNetwork() {}

    NetworkObject* Net() const { return Get<NetworkObject>(); }
    NetworkRunner* Runner() const;
    bool HasStateAuthority() const;
    bool HasInputAuthority() const;
    // This tick's input of the object's input authority, on the peers that have it: the input
    // authority itself and the state authority.
    bool GetInput(InputRecord& out) const;

    // Sends a remote call of this object (its "object" field is filled in) by the pattern the
    // table gives it. A sender the pattern does not allow is refused with a warning and nothing
    // runs anywhere; false then.
    bool Rpc(MsgId id, std::vector<Value> argsAfterObject = {});
    // Handling of a remote call, run wherever the pattern delivers it.
    void OnRpc(MsgId id, std::function<void(const Message&)> handler);
    // The runner's side: true when this component handles the call.
    bool DeliverRpc(const Message& message);

protected:
    NetworkBehaviour() = default;
    NetworkBehaviour(const NetworkBehaviour& other) : Component(other) {}

private:
    std::vector<std::pair<MsgId, std::function<void(const Message&)>>> rpcs_;
};

// Carries the object's position and rotation from the state authority to the other peer.
class NetworkTransform : public NetworkBehaviour {
public:
    bool yawOnly = false;  // from the template: players turn about the up axis only
};

}  // namespace hr::platform::net
