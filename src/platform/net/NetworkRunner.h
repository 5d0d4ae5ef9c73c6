#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/Protocol.h"
#include "platform/net/ServerAddress.h"
#include "platform/net/Transport.h"

namespace hr::platform::net {

class NetworkRunner;

// How a room is found. Both kinds make the first peer in the room its master client.
enum class GameMode : uint8_t {
    Shared,            // any open room of the lobby, or a new one
    AutoHostOrClient,  // the room of the given name, opened if nobody has it yet
};

enum class ConnectFailReason : uint8_t {
    BadAddress,
    NoAnswer,
    ProtocolMismatch,
    RoomFull,
    Refused
};
std::string_view ConnectFailReasonName(ConnectFailReason r);

// Moves every peer of a room into a scene; it sits on an object that outlives the change.
class NetworkSceneLoader : public Component {
public:
    // The change happens at the end of this frame; `done` runs in the first frame the new
    // scene plays, after its objects had their first frame.
    void Load(std::string scene, std::function<void()> done);
    bool Loading() const { return !pending_.empty(); }
    void OnFrame() override;

private:
    std::string pending_;
    std::function<void()> done_;
    bool changed_ = false;
};

struct StartGameArgs {
    GameMode gameMode = GameMode::Shared;
    std::string sessionName;  // the room's name; empty in the shared mode (any open room)
    std::string lobbyName;
    int playerCount = 2;
    NetworkSceneLoader* sceneManager = nullptr;
};

// The runner's notifications. Each is raised on the peer it concerns, from the runner's frame.
class NetworkRunnerCallbacks {
public:
    virtual ~NetworkRunnerCallbacks() = default;
    virtual void OnConnectedToServer(NetworkRunner&) {}
    virtual void OnDisconnectedFromServer(NetworkRunner&) {}
    virtual void OnConnectFailed(NetworkRunner&, const std::string& /*address*/,
                                 ConnectFailReason) {}
    virtual void OnPlayerJoined(NetworkRunner&, PlayerRef) {}
    virtual void OnPlayerLeft(NetworkRunner&, PlayerRef) {}
    // Every tick on a peer that provides input; fill the record.
    virtual void OnInput(NetworkRunner&, InputRecord&) {}
    // The state authority has had no input for an object this tick.
    virtual void OnInputMissing(NetworkRunner&, PlayerRef, InputRecord&) {}
    virtual void OnSceneLoadStart(NetworkRunner&) {}
    virtual void OnSceneLoadDone(NetworkRunner&) {}
    virtual void OnShutdown(NetworkRunner&, ShutdownReason) {}
    // A networked object was made on this peer, its identity and authorities set.
    virtual void OnObjectSpawned(NetworkRunner&, NetworkObject&) {}
};

// One room's connection: finds or opens the room through the server, raises the notifications,
// spawns and keeps the networked objects, polls and carries input every tick, sends the
// transforms of the state authority, delivers remote calls, and switches the room's scene.
class NetworkRunner : public Component {
public:
    // More than a room of two ever needs; a server that spawns beyond it is not listened to.
    static constexpr size_t kMaxObjects = 32;

    // Templates of the objects this runner may spawn, one per kind.
    std::vector<std::string> prefabs;  // from the template
    bool ProvideInput = false;
    // Transform snapshots go out every this many ticks.
    int snapshotEveryTicks = 2;  // from the template
    // A peer that has not met its room after this long gives up.
    float connectTimeout = 8.f;  // from the template
    // In a full room both peers speak every tick or two; this long without a word from the
    // other and it counts as gone, however long the server takes to notice.
    float opponentSilence = 4.f;  // from the template

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroy() override;

    void AddCallbacks(NetworkRunnerCallbacks* callbacks);
    void RemoveCallbacks(NetworkRunnerCallbacks* callbacks);

    // Connects to ServerAddress and asks for a room; the notifications tell how it went.
    void StartGame(const StartGameArgs& args);
    // Leaves the room and closes the connection; OnShutdown follows at once. Once only.
    void Shutdown(ShutdownReason reason = ShutdownReason::Normal);

    bool IsRunning() const { return state_ != State::Idle && state_ != State::Shut; }
    bool IsShutDown() const { return state_ == State::Shut; }
    // In a room, with the server's connection up.
    bool IsConnected() const { return state_ == State::InRoom; }
    // The first peer of the room; it runs the match. "Is server" throughout the game.
    bool IsSharedModeMasterClient() const { return IsConnected() && local_ == master_; }
    bool IsServer() const { return IsSharedModeMasterClient(); }
    PlayerRef LocalPlayer() const { return local_; }
    PlayerRef MasterClient() const { return master_; }
    const std::vector<PlayerRef>& ActivePlayers() const { return players_; }
    const std::string& SessionName() const { return room_; }
    // Nothing is re-simulated here: the state authority steps once per tick.
    bool IsResimulation() const { return false; }
    uint32_t Tick() const { return tick_; }

    // Whether the room still takes peers. Closing it tells the server (master client only).
    bool SessionIsOpen() const { return open_; }
    void SetSessionOpen(bool open);

    // Asks the server for an object of the template's kind; every peer makes its copy when the
    // server announces it. No position or rotation: the template's own.
    void Spawn(const std::string& prefab, std::optional<Vec3> position = std::nullopt,
               std::optional<Quat> rotation = std::nullopt, bool localInputAuthority = false);
    void Despawn(NetworkObject& object);
    // Master client: the room's scene changes on every peer.
    void LoadScene(const std::string& scene);

    NetworkObject* FindObject(uint16_t id) const;
    // The room's objects that are still there.
    std::vector<NetworkObject*> Objects() const;
    // This tick's input for an object, where this peer has it.
    bool GetInputFor(const NetworkObject& object, InputRecord& out) const;

    // Remote calls: the behaviour's side (NetworkBehaviour::Rpc).
    bool SendRpc(NetworkBehaviour& sender, Message message);

    // The calls of the state authority to all that ran on this peer, in the order they ran:
    // both peers of a room that played the same match hold the same digest.
    uint64_t ActionDigest() const { return digest_; }
    uint32_t ActionsApplied() const { return actions_; }

    // This peer's input record of the current tick, once polled.
    bool HaveLocalInput() const { return haveLocalInput_; }
    const InputRecord& LocalInput() const { return localInput_; }
    // Client peer: snapshots taken so far, and the last of this peer's input ticks they answer.
    uint32_t SnapshotsReceived() const { return snapshotsReceived_; }
    uint32_t InputAck() const { return inputAck_; }
    // Client peer: seconds from sending an input record to the snapshot that answers it, the
    // latest few thousand.
    const std::vector<float>& InputRoundTrips() const { return inputRoundTrips_; }

    // The match's length in seconds, 0 for the game's own: the master client's, told to the
    // client peer as the room fills.
    int matchSeconds = 0;
    // A match in play keeps its objects when the room goes, so what it shows stays until the
    // scene changes; otherwise they go with the room.
    bool keepObjectsOnShutdown = false;

    // Bytes put on the wire and taken from it, for the budget.
    uint64_t BytesSent() const { return bytesSent_; }
    uint64_t BytesReceived() const { return bytesReceived_; }
    // The same on the wire, ENet's headers and acknowledgements included; 0 without a
    // connection.
    uint64_t WireBytesSent() const { return transport_ ? transport_->WireBytesSent() : 0; }
    uint64_t WireBytesReceived() const { return transport_ ? transport_->WireBytesReceived() : 0; }

private:
    enum class State : uint8_t { Idle, Connecting, Greeting, Joining, InRoom, Shut };

    void Send(const Message& message);
    void Handle(const Message& message);
    void HandleRoomJoined(const Message& message);
    void HandleSpawn(const Message& message);
    void HandleSnapshot(const Message& message);
    void DeliverRpc(const Message& message);
    void SendSnapshot();
    void SceneLoaded(const std::string& scene);
    void Fail(ConnectFailReason reason);
    void OtherFellSilent();
    template <class F>
    void Notify(F&& f);
    void DestroyObjects();

    State state_ = State::Idle;
    StartGameArgs args_;
    std::unique_ptr<Transport> transport_;
    std::vector<NetworkRunnerCallbacks*> callbacks_;
    std::map<ObjectKind, std::string> kindPrefab_;
    // By reference: game code may destroy a networked object before the runner hears of it.
    std::vector<Ref<NetworkObject>> objects_;
    std::map<uint16_t, InputRecord> inputs_;  // by object, on the state authority
    std::map<uint16_t, std::string> requests_;
    std::vector<PlayerRef> players_;
    InputRecord localInput_;
    bool haveLocalInput_ = false;
    std::string address_;
    std::string room_;
    PlayerRef local_ = kNoPlayer, master_ = kNoPlayer;
    uint32_t tick_ = 0, lastSnapshotTick_ = 0;
    uint16_t nextRequest_ = 1;
    bool open_ = true;
    bool everConnected_ = false;
    bool roomGone_ = false;
    double lastHeard_ = 0.0;  // real time of the other peer's last message, once the room is full
    // From a scene switch until the other peer says its load is done: a long load is not
    // silence (the server still notices a peer that dies meanwhile).
    bool otherLoading_ = false;
    float waited_ = 0.f;
    uint64_t bytesSent_ = 0, bytesReceived_ = 0;
    uint64_t digest_ = 14695981039346656037ull;  // FNV-1a's offset basis
    uint32_t actions_ = 0;
    uint32_t remoteInputTick_ = 0;  // master client: the newest input tick from the other peer
    uint32_t snapshotsReceived_ = 0;
    uint32_t inputAck_ = 0;
    static constexpr int kReleaseRecords = 4;
    static constexpr size_t kInputTimes = 128;  // a power of two
    std::vector<double> inputSentAt_ = std::vector<double>(kInputTimes, -1.0);
    std::vector<float> inputRoundTrips_;
    int releaseRecords_ = 0;
    void Applied(const Message& message);
};

}  // namespace hr::platform::net
