/*
 * Runs one peer's side of a networked room over a single connection to the server. OnFrame polls
 * the connection and Handle turns decoded messages into state changes, callbacks and remote calls,
 * taking the runner from Connecting through Greeting and Joining to InRoom. OnPhysicsStep is the
 * network tick: it gathers and sends local input, runs the behaviours and, on the master peer,
 * sends snapshots that the other peer applies. Shared objects come into being when the server's
 * Spawn message arrives, so Spawn itself just asks. Callbacks may leave the room or shut the
 * runner down, so state and transport are tested again after many of them.
 */
#include "platform/net/NetworkRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/assets/Reflect.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Scene.h"

namespace hr::platform::net {

namespace {

// NaN would pass through std::clamp unchanged, so non-finite values become 0 first; 1.7 becomes 1.
float Stick(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
}

}  // namespace

std::string_view ConnectFailReasonName(ConnectFailReason r) {
    switch (r) {
        case ConnectFailReason::BadAddress:
            return "bad_address";
        case ConnectFailReason::NoAnswer:
            return "no_answer";
        case ConnectFailReason::ProtocolMismatch:
            return "protocol_mismatch";
        case ConnectFailReason::RoomFull:
            return "room_full";
        case ConnectFailReason::Refused:
            return "refused";
    }
    // Reached by a value that matches no case, such as one cast from a number.
    return "unknown";
}

// Starts the change and returns; OnFrame notices when it is through and calls done. A second Load
// before that replaces both the name and the callback, so the first callback does not run.
void NetworkSceneLoader::Load(std::string scene, std::function<void()> done) {
    pending_ = std::move(scene);
    done_ = std::move(done);
    changed_ = false;
    Scenes::Load(GetEngine(), pending_);
}

void NetworkSceneLoader::OnFrame() {
    if (pending_.empty()) return;
    // The frame the change happens in still plays the old scene; the next one is the new one's.
    if (!changed_) {
        changed_ = GetScene().Name() == pending_;
        if (!changed_) return;
    }
    // Both members are given up before the callback runs, because it may call Load again; clearing
    // afterwards would wipe that new request.
    pending_.clear();
    if (auto done = std::move(done_)) done();
}

// Fills the map from object kind to template name: HandleSpawn looks up the template by kind,
// Spawn searches it the other way round. A template is entered when its root has a NetworkObject
// whose kind field matches an enum label. If two templates carry the same kind, the later one in
// prefabs wins.
void NetworkRunner::OnCreate() {
    for (const auto& name : prefabs) {
        auto t = Resources::Load(name);
        for (const auto& c : t->Root().components)
            if (c.type && c.type->name == "NetworkObject" && c.fields.contains("kind"))
                for (const auto& [label, kind] : EnumNames<ObjectKind>::names)
                    if (c.fields["kind"] == label) kindPrefab_[kind] = name;
    }
}

// The pointer is kept, not owned, so a handler has to be removed before it dies. Adding it twice
// leaves one entry and one call per event.
void NetworkRunner::AddCallbacks(NetworkRunnerCallbacks* callbacks) {
    if (std::find(callbacks_.begin(), callbacks_.end(), callbacks) == callbacks_.end())
        callbacks_.push_back(callbacks);
}

void NetworkRunner::RemoveCallbacks(NetworkRunnerCallbacks* callbacks) {
    std::erase(callbacks_, callbacks);
}

template <class F>
void NetworkRunner::Notify(F&& f) {
    // A handler may shut the runner down or drop its own registration while this runs.
    auto list = callbacks_;
    // Walking the copy keeps the loop valid while callbacks_ changes. The look-up in the live list
    // skips a handler that an earlier one removed, since its pointer may no longer be good. A
    // handler added meanwhile waits for the next event.
    for (auto* cb : list)
        if (std::find(callbacks_.begin(), callbacks_.end(), cb) != callbacks_.end()) f(*cb);
}

// Works from Idle alone. Fail goes back to Idle, so a failed start can be tried again, while after
// Shutdown this call does nothing.
void NetworkRunner::StartGame(const StartGameArgs& args) {
    if (state_ != State::Idle) return;
    args_ = args;
    const HostPort& server = ServerAddress::Get();
    address_ = fmt::format("{}:{}", server.host, server.port);
    state_ = State::Connecting;
    // One clock covers connecting, greeting and joining together; connectTimeout is the limit for
    // the whole way into the room.
    waited_ = 0.f;
    TransportOptions options;
    options.peerTimeoutMs = 5000;
    std::string error;
    transport_ = Transport::Connect(server.host, server.port, options, error);
    // This failure is reported through OnConnectFailed before StartGame returns.
    if (!transport_) {
        DebugLog(fmt::format("network: cannot reach {}: {}", address_, error));
        Fail(ConnectFailReason::BadAddress);
    }
}

// The transport is dropped and the state is Idle before the handlers run, so a handler may call
// StartGame again straight away.
void NetworkRunner::Fail(ConnectFailReason reason) {
    if (state_ == State::Shut) return;
    transport_.reset();
    state_ = State::Idle;  // a failed start is not a room that was shut down yet
    Notify([&](NetworkRunnerCallbacks& cb) { cb.OnConnectFailed(*this, address_, reason); });
}

void NetworkRunner::Shutdown(ShutdownReason reason) {
    if (state_ == State::Shut) return;
    bool wasInRoom = state_ == State::InRoom;
    // Set before anything else so that a Shutdown called from a handler further down returns at
    // once. The old state is saved first because LeaveRoom depends on it.
    state_ = State::Shut;
    if (transport_) {
        // A room the other peer left is already gone on the server.
        if (wasInRoom && !roomGone_) Send(Make(MsgId::LeaveRoom));
        if (PeerId p = transport_->ServerPeer()) transport_->Disconnect(p, 1);
        // Flushed before the transport is destroyed, so that the LeaveRoom and the disconnect just
        // queued still go out.
        transport_->Flush();
        transport_.reset();
    }
    // Objects and players are cleared before OnShutdown, so a handler finds both lists empty.
    DestroyObjects();
    players_.clear();
    Notify([&](NetworkRunnerCallbacks& cb) { cb.OnShutdown(*this, reason); });
}

void NetworkRunner::OnDestroy() {
    if (state_ != State::Shut && state_ != State::Idle) {
        // Gone without a shutdown (its scene went): close quietly, nobody is told.
        callbacks_.clear();
        Shutdown();
    }
    // After the Shutdown above this finds an empty list and does nothing.
    DestroyObjects();
}

// Walks the separate list Objects() returns and empties objects_ at the end. Pending remote input
// goes too, since it is keyed by the ids of these objects.
void NetworkRunner::DestroyObjects() {
    for (NetworkObject* o : Objects()) {
        if (keepObjectsOnShutdown) {
            // Ordinary objects of the scene from now: they go with it.
            o->runner_ = nullptr;
            o->Object().GetTransform().SetParent(nullptr, true);
            GetScene().MarkTransient(o->Object());
        } else {
            GetScene().Destroy(o->Object());
        }
    }
    objects_.clear();
    inputs_.clear();
}

// Callers need not check the connection: without a server peer the message is dropped silently,
// and one that cannot be encoded is logged and dropped. bytesSent_ grows just for messages the
// transport accepted.
void NetworkRunner::Send(const Message& message) {
    if (!transport_ || !transport_->ServerPeer()) return;
    std::vector<uint8_t> bytes;
    if (auto r = Encode(message, bytes); !r.ok()) {
        DebugLog(fmt::format("network: not sent, {} {}", message.spec().name, r.Describe()));
        return;
    }
    if (transport_->Send(transport_->ServerPeer(), message.spec().channel, bytes))
        bytesSent_ += bytes.size();
}

void NetworkRunner::OnFrame() {
    if (!transport_) return;
    if (state_ != State::InRoom) {
        // Unscaled time, so a paused or slowed game still runs into the timeout.
        waited_ += GetTime().UnscaledDeltaTime();
        if (waited_ > connectTimeout) {
            // A server that answered but did not let this peer into a room in time ends in a full
            // shutdown; one that gave no answer counts as a failed start, which may be retried.
            if (everConnected_) {
                Shutdown(ShutdownReason::Timeout);
            } else {
                Fail(ConnectFailReason::NoAnswer);
            }
            return;
        }
    }
    // Bounded per frame, so a flood cannot hold the frame.
    for (int i = 0; i < 256 && transport_ && IsRunning(); ++i) {
        // The loop condition is tested again for every event because handling one may drop the
        // transport or shut the runner down. What is left after 256 events waits for the next
        // frame.
        NetEvent e = transport_->Poll(0);
        if (e.kind == NetEvent::Kind::None) break;
        if (e.kind == NetEvent::Kind::Connected) {
            everConnected_ = true;
            state_ = State::Greeting;
            // The version goes out first; a room is asked for once Welcome has confirmed it.
            Send(Make(MsgId::Hello, {Value(unsigned{kProtocolVersion})}));
        } else if (e.kind == NetEvent::Kind::Disconnected) {
            if (state_ == State::InRoom) {
                state_ = State::Joining;  // no longer in a room; the handler decides what next
                // With the transport gone, OnFrame returns at its first line from now on, so the
                // runner stays in this state until Shutdown is called.
                transport_.reset();
                Notify([&](NetworkRunnerCallbacks& cb) { cb.OnDisconnectedFromServer(*this); });
            } else {
                // Losing the connection after it once stood means the server turned this peer
                // away; before that, nobody answered.
                Fail(everConnected_ ? ConnectFailReason::Refused : ConnectFailReason::NoAnswer);
            }
            return;
        } else {
            bytesReceived_ += e.bytes.size();
            Message m;
            if (auto r = Decode(e.bytes, m); !r.ok()) {
                DebugLog(
                    fmt::format("network: dropped a message from the server, {}", r.Describe()));
                // A message that does not decode costs just itself; the connection stays up.
                continue;
            }
            Handle(m);
        }
    }
    // Checked after the polling above, so whatever arrived this frame counts as heard. A peer that
    // is loading a scene sends nothing for a while, which is why otherLoading_ suspends the check.
    if (transport_ && IsConnected() && players_.size() >= 2 && !otherLoading_ &&
        GetTime().RealTimeExact() - lastHeard_ > opponentSilence)
        OtherFellSilent();
    // Sends what this frame queued. The transport may have gone in the silence check just before.
    if (transport_) transport_->Flush();
}

// Decides who was lost. The factor 500 is half the silence limit in milliseconds: with
// opponentSilence at 6, a server unheard for more than 3000 ms means this peer's own network is
// down, and the runner ends with Timeout. Otherwise the other player is taken as gone and it ends
// with OpponentLeft.
void NetworkRunner::OtherFellSilent() {
    // When the server has gone quiet too, it is this peer that lost the network.
    if (transport_ && transport_->SinceHeardMs(transport_->ServerPeer()) >
                          static_cast<uint32_t>(opponentSilence * 500.f)) {
        DebugLog(fmt::format("network: nothing from the server or the other peer for {:.0f} s",
                             opponentSilence));
        state_ = State::Joining;
        transport_.reset();
        Notify([&](NetworkRunnerCallbacks& cb) { cb.OnDisconnectedFromServer(*this); });
        // The handler may have shut the runner down already, with a reason of its own.
        if (IsRunning()) Shutdown(ShutdownReason::Timeout);
        return;
    }
    PlayerRef other = kNoPlayer;
    for (PlayerRef p : players_)
        if (p != local_) other = p;
    DebugLog(
        fmt::format("network: peer {} silent for {:.0f} s, taken as gone", other, opponentSilence));
    std::erase(players_, other);
    // Makes the Shutdown below skip LeaveRoom; the transport is still disconnected there.
    roomGone_ = true;
    Notify([&](NetworkRunnerCallbacks& cb) { cb.OnPlayerLeft(*this, other); });
    if (IsRunning()) Shutdown(ShutdownReason::OpponentLeft);
}

void NetworkRunner::Handle(const Message& m) {
    // What the other peer sent, forwarded; room control comes from the server itself.
    if (m.spec().sender != Sender::Server) lastHeard_ = GetTime().RealTimeExact();
    switch (m.id) {
        case MsgId::Welcome:
            if (m.Int("protocolVersion") != kProtocolVersion) {
                Fail(ConnectFailReason::ProtocolMismatch);
                return;
            }
            state_ = State::Joining;
            // In Shared mode a session name is ignored and any match will do; other modes join by
            // name when one was given.
            if (args_.gameMode == GameMode::Shared || args_.sessionName.empty())
                Send(Make(MsgId::QuickMatch));
            else
                Send(Make(MsgId::JoinRoom, {Value(args_.sessionName)}));
            return;
        case MsgId::RoomJoined:
            HandleRoomJoined(m);
            return;
        case MsgId::PlayerJoined: {
            auto p = static_cast<PlayerRef>(m.Int("peer"));
            // A repeated announcement adds no second entry and sends no second MatchSettings,
            // though the callbacks still hear of it.
            if (std::find(players_.begin(), players_.end(), p) == players_.end()) {
                players_.push_back(p);
                // The other's silence counts from the moment the room is full, not from this
                // peer's start: nothing of the other could come before.
                if (players_.size() == 2) {
                    lastHeard_ = GetTime().RealTimeExact();
                    // Before anything the room does next: the client peer sets its match by it.
                    if (IsSharedModeMasterClient())
                        Send(
                            Make(MsgId::MatchSettings, {Value(std::clamp(matchSeconds, 0, 3600))}));
                }
            }
            Notify([&](NetworkRunnerCallbacks& cb) { cb.OnPlayerJoined(*this, p); });
            return;
        }
        case MsgId::PlayerLeft: {
            auto p = static_cast<PlayerRef>(m.Int("peer"));
            std::erase(players_, p);
            roomGone_ = true;
            Notify([&](NetworkRunnerCallbacks& cb) { cb.OnPlayerLeft(*this, p); });
            return;
        }
        case MsgId::RoomClosed:
            open_ = false;
            return;
        case MsgId::Shutdown:
            // Before the room is entered this is a failed start and leaves the runner Idle; inside
            // a room it is a real shutdown. Reasons other than a version mismatch or a full room
            // are reported as Refused.
            if (state_ != State::InRoom) {
                auto reason = static_cast<ShutdownReason>(m.Int("reason"));
                Fail(reason == ShutdownReason::ProtocolMismatch
                         ? ConnectFailReason::ProtocolMismatch
                     : reason == ShutdownReason::RoomFull ? ConnectFailReason::RoomFull
                                                          : ConnectFailReason::Refused);
                return;
            }
            Shutdown(static_cast<ShutdownReason>(m.Int("reason")));
            return;
        case MsgId::SceneSwitch: {
            if (!args_.sceneManager) return;
            std::string scene = m.Text("scene");
            // The peer that ordered the switch is loading as well, so its silence is excused until
            // its SceneLoaded arrives.
            otherLoading_ = true;
            Notify([&](NetworkRunnerCallbacks& cb) { cb.OnSceneLoadStart(*this); });
            // The name is captured by value because the callback runs in a later frame, when this
            // local is gone.
            args_.sceneManager->Load(scene, [this, scene] { SceneLoaded(scene); });
            return;
        }
        case MsgId::SceneLoaded:
            otherLoading_ = false;
            return;
        case MsgId::MatchSettings:
            if (!IsSharedModeMasterClient()) matchSeconds = m.Int("matchSeconds");
            return;
        case MsgId::Spawn:
            HandleSpawn(m);
            return;
        case MsgId::Despawn:
            if (NetworkObject* o = FindObject(m.Object())) {
                // Taken out of the list before it is destroyed, so that FindObject no longer
                // returns it.
                std::erase(objects_, Ref<NetworkObject>(o));
                GetScene().Destroy(o->Object());
            }
            return;
        case MsgId::Input:
            if (NetworkObject* o = FindObject(m.Object()); o && o->HasStateAuthority()) {
                // A release held over several records is one release; keep it until used.
                uint8_t buttons = static_cast<uint8_t>(m.Int("buttons"));
                if (auto it = inputs_.find(o->Id()); it != inputs_.end())
                    buttons |= it->second.buttons;
                // Buttons add up while the stick is replaced: records with buttons 1 and then 0
                // between two ticks leave 1 together with the second record's axes.
                inputs_[o->Id()] = {buttons, Vec2(m.Float("x"), m.Float("y"))};
                // The newest tick heard from the other peer, returned in snapshots as the input
                // acknowledgement. The maximum keeps 12 when a delayed record of tick 10 comes in
                // after it.
                remoteInputTick_ =
                    std::max(remoteInputTick_, static_cast<uint32_t>(m.Field("tick").number));
            }
            return;
        case MsgId::Snapshot:
            HandleSnapshot(m);
            return;
        default:
            // Remote calls have no case of their own; the pattern in the protocol table marks
            // them. Other ids without a case are ignored.
            if (m.spec().pattern != Pattern::None) DeliverRpc(m);
            return;
    }
}

void NetworkRunner::HandleRoomJoined(const Message& m) {
    room_ = m.Text("room");
    local_ = static_cast<PlayerRef>(m.Int("local"));
    master_ = static_cast<PlayerRef>(m.Int("master"));
    state_ = State::InRoom;
    open_ = true;
    // Emptied because the PlayerJoined messages that follow fill it again from the start.
    players_.clear();
    // The server names every peer of the room next, this one included, in the order they came.
    Notify([&](NetworkRunnerCallbacks& cb) { cb.OnConnectedToServer(*this); });
}

// The server is told just when the master closes the room; otherwise the call changes this peer's
// own flag.
void NetworkRunner::SetSessionOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    if (!open && IsSharedModeMasterClient()) Send(Make(MsgId::CloseRoom));
}

// Asks the server for an object and creates nothing here. The object appears in HandleSpawn once
// the server has given it an id and its authorities, so a caller waits for OnObjectSpawned. The
// template must be one OnCreate found a kind for.
void NetworkRunner::Spawn(const std::string& prefab, std::optional<Vec3> position,
                          std::optional<Quat> rotation, bool localInputAuthority) {
    if (!IsConnected()) return;
    auto t = Resources::Load(prefab);
    ObjectKind kind = ObjectKind::None;
    for (const auto& [k, name] : kindPrefab_)
        if (name == prefab) kind = k;
    if (kind == ObjectKind::None) {
        DebugLog(fmt::format("network: {} is not among the runner's networked templates", prefab));
        return;
    }
    Vec3 pos = position.value_or(t->Root().position);
    Quat rot = rotation.value_or(t->Root().rotation);
    uint16_t request = nextRequest_++;
    // The 16-bit counter wraps from 65535 to 0 and is moved on to 1, so 0 is not used again as a
    // request number.
    if (nextRequest_ == 0) nextRequest_ = 1;
    requests_[request] = prefab;
    Send(Make(MsgId::SpawnRequest,
              {Value(unsigned{request}), Value(static_cast<int>(kind)),
               Value(localInputAuthority ? 1 : 0), Value(double{pos.x}), Value(double{pos.y}),
               Value(double{pos.z}), Value(glm::quat(rot.w, rot.x, rot.y, rot.z))}));
}

// Creates the local copy of an object the server announced. A kind without a template and an id
// that is already present are ignored, so a repeated message makes no second copy.
void NetworkRunner::HandleSpawn(const Message& m) {
    auto kind = static_cast<ObjectKind>(m.Int("kind"));
    auto it = kindPrefab_.find(kind);
    if (it == kindPrefab_.end() || FindObject(m.Object())) return;
    // References to objects that are gone are dropped before counting; otherwise they would use up
    // places under kMaxObjects.
    std::erase_if(objects_, [](const Ref<NetworkObject>& r) { return !r; });
    if (objects_.size() >= kMaxObjects) {
        DebugLog(fmt::format("network: spawn of object {} dropped, the room has {} already",
                             m.Object(), objects_.size()));
        return;
    }
    requests_.erase(static_cast<uint16_t>(m.Int("request")));
    Vec3 pos(m.Float("x"), m.Float("y"), m.Float("z"));
    glm::quat q = m.Field("rotation").quat;
    SceneObject& made =
        Resources::Instantiate(GetScene(), it->second, nullptr, pos, Quat(q.w, q.x, q.y, q.z));
    // A room's objects live as long as the room, across its scene changes.
    GetScene().MarkPersistent(made);
    auto* net = made.Get<NetworkObject>();
    if (!net) {
        GetScene().Destroy(made);
        return;
    }
    // Identity, authorities and runner are set, and the object is listed, before Spawned and
    // OnObjectSpawned run: both may ask who has authority or send a remote call.
    net->id_ = m.Object();
    net->stateAuthority_ = static_cast<PlayerRef>(m.Int("stateAuthority"));
    net->inputAuthority_ = static_cast<PlayerRef>(m.Int("inputAuthority"));
    net->runner_ = this;
    objects_.emplace_back(net);
    for (auto* b : made.GetAll<NetworkBehaviour>()) b->Spawned();
    Notify([&](NetworkRunnerCallbacks& cb) { cb.OnObjectSpawned(*this, *net); });
}

// Takes effect at once here, while the other peer removes its copy when the message arrives.
// Without state authority the call does nothing.
void NetworkRunner::Despawn(NetworkObject& object) {
    if (!object.HasStateAuthority()) return;
    Send(Make(MsgId::Despawn, {Value(unsigned{object.Id()})}));
    std::erase(objects_, Ref<NetworkObject>(&object));
    GetScene().Destroy(object.Object());
}

// Builds a new list on every call, so callers may spawn or despawn while walking it. Objects
// already marked destroyed but still referenced are left out.
std::vector<NetworkObject*> NetworkRunner::Objects() const {
    std::vector<NetworkObject*> out;
    for (const auto& r : objects_)
        if (NetworkObject* o = r.Get(); o && !o->IsDestroyed() && !o->Object().IsDestroyed())
            out.push_back(o);
    return out;
}

NetworkObject* NetworkRunner::FindObject(uint16_t id) const {
    for (NetworkObject* o : Objects())
        if (o->Id() == id && !o->IsDestroyed()) return o;
    return nullptr;
}

void NetworkRunner::LoadScene(const std::string& scene) {
    if (!IsSharedModeMasterClient() || !args_.sceneManager) return;
    // Sent before the local load starts, so both peers load at the same time rather than one after
    // the other.
    Send(Make(MsgId::SceneSwitch, {Value(scene)}));
    otherLoading_ = true;
    Notify([&](NetworkRunnerCallbacks& cb) { cb.OnSceneLoadStart(*this); });
    args_.sceneManager->Load(scene, [this, scene] { SceneLoaded(scene); });
}

void NetworkRunner::SceneLoaded(const std::string& scene) {
    // The room may have ended while the scene was loading; then there is nobody to tell.
    if (!IsConnected()) return;
    lastHeard_ = GetTime().RealTimeExact();  // this peer's own load was no silence of the other
    Send(Make(MsgId::SceneLoaded, {Value(scene)}));
    // On the wire before anything else happens here: until it arrives, the other side cannot
    // tell this one's silence from a long load.
    if (transport_) transport_->Flush();
    Notify([&](NetworkRunnerCallbacks& cb) { cb.OnSceneLoadDone(*this); });
}

// A driven object gets its input from one of two places: this peer's own record when it is the
// input authority, or the last record received when it holds the state authority. Any other peer
// gets false, as does a tick before the first record.
bool NetworkRunner::GetInputFor(const NetworkObject& object, InputRecord& out) const {
    if (object.InputAuthority() == kNoPlayer) return false;
    if (object.InputAuthority() == local_) {
        if (!haveLocalInput_) return false;
        out = localInput_;
        return true;
    }
    if (!object.HasStateAuthority()) return false;
    auto it = inputs_.find(object.Id());
    if (it == inputs_.end()) return false;
    out = it->second;
    return true;
}

// One network tick, and its order matters: local input is polled and sent first, missing remote
// input is reported, then the behaviours run and use it, and the snapshot goes last so that it
// carries the positions this tick produced.
void NetworkRunner::OnPhysicsStep() {
    if (!IsConnected()) return;
    ++tick_;
    if (ProvideInput) {
        InputRecord record;
        Notify([&](NetworkRunnerCallbacks& cb) { cb.OnInput(*this, record); });
        // The OnInput handler may have left the room.
        if (!IsConnected()) return;
        record.input = Vec2(Stick(record.input.x), Stick(record.input.y));
        record.buttons &= 1;
        localInput_ = record;
        haveLocalInput_ = true;
        // Input goes unreliably: a release rides on a few records in a row, so one lost packet
        // loses no shot (the state authority takes it once).
        if (record.buttons) releaseRecords_ = kReleaseRecords;
        // If kReleaseRecords were 3, a release at tick 10 would be sent with ticks 10, 11 and 12.
        // localInput_ keeps the unrepeated button, so this peer sees its own release once.
        uint8_t buttons = releaseRecords_ > 0 ? 1 : 0;
        if (releaseRecords_ > 0) --releaseRecords_;
        // A ring of send times that HandleSnapshot reads to measure the round trip. The mask needs
        // kInputTimes to be a power of two: with 64 slots, tick 70 lands in slot 6.
        inputSentAt_[tick_ & (kInputTimes - 1)] = GetTime().RealTimeExact();
        // Objects this peer both drives and owns are skipped, as GetInputFor hands them the local
        // record directly.
        for (NetworkObject* o : Objects())
            if (o->InputAuthority() == local_ && !o->HasStateAuthority())
                Send(Make(MsgId::Input, {Value(unsigned{tick_}), Value(unsigned{o->Id()}),
                                         Value(unsigned{buttons}), Value(double{record.input.x}),
                                         Value(double{record.input.y})}));
    }
    // Covers objects owned here and driven by the other peer before any record of theirs has come.
    // Once one has, its entry stays in inputs_ and the callback stops.
    for (NetworkObject* o : Objects()) {
        if (!o->HasStateAuthority() || o->InputAuthority() == kNoPlayer ||
            o->InputAuthority() == local_ || inputs_.count(o->Id()))
            continue;
        InputRecord none;
        Notify([&](NetworkRunnerCallbacks& cb) {
            cb.OnInputMissing(*this, o->InputAuthority(), none);
        });
    }
    // Destruction is checked again inside the loop because the tick of one object may destroy
    // another later in the list.
    for (NetworkObject* o : Objects())
        if (!o->IsDestroyed())
            for (auto* b : o->Object().GetAll<NetworkBehaviour>()) b->FixedUpdateNetwork();
    // A release reaches the game once; the stick stays until the next record.
    for (auto& [id, record] : inputs_) record.buttons = 0;
    // With snapshotEveryTicks at 3, a snapshot at tick 30 is followed by one at 33. The lower
    // bound of 1 matters for negative settings: cast to unsigned, -1 would be a gap of over four
    // billion ticks.
    if (IsSharedModeMasterClient() &&
        tick_ - lastSnapshotTick_ >= static_cast<uint32_t>(std::max(1, snapshotEveryTicks))) {
        lastSnapshotTick_ = tick_;
        SendSnapshot();
    }
}

// Gathers the poses of objects that have a NetworkTransform and are owned here. Those beyond
// kMaxSnapshotEntries are left out of this snapshot.
void NetworkRunner::SendSnapshot() {
    std::vector<TransformEntry> entries;
    for (NetworkObject* o : Objects()) {
        auto* nt = o->Object().Get<NetworkTransform>();
        if (!nt || !o->HasStateAuthority() || entries.size() >= kMaxSnapshotEntries) continue;
        const Transform& t = o->GetTransform();
        Quat r = t.Rotation();
        entries.push_back({o->Id(), nt->yawOnly, t.Position(), glm::quat(r.w, r.x, r.y, r.z)});
    }
    // Nothing to say, or nobody else in the room to hear it.
    if (entries.empty() || players_.size() < 2) return;
    Send(Make(MsgId::Snapshot, {Value(unsigned{tick_}), Value(unsigned{remoteInputTick_}),
                                Value(std::move(entries))}));
}

void NetworkRunner::HandleSnapshot(const Message& m) {
    if (IsSharedModeMasterClient()) return;
    auto tick = static_cast<uint32_t>(m.Field("tick").number);
    // An older or repeated tick would move objects back. Zero stands for no snapshot yet, so the
    // first is taken whatever its number.
    if (tick <= lastSnapshotTick_ && lastSnapshotTick_ != 0) return;  // late
    lastSnapshotTick_ = tick;
    ++snapshotsReceived_;
    auto ack = static_cast<uint32_t>(m.Field("inputAck").number);
    // Measures a round trip once per newly acknowledged tick, and just while its send time is
    // still in the ring. With 64 slots at tick 100, ack 37 is 63 ticks old and accepted; ack 36
    // shares its slot with tick 100 and is refused.
    if (ack > inputAck_ && ack <= tick_ && tick_ - ack < kInputTimes) {
        double sent = inputSentAt_[ack & (kInputTimes - 1)];
        if (sent >= 0.0 && inputRoundTrips_.size() < 20000)
            inputRoundTrips_.push_back(static_cast<float>(GetTime().RealTimeExact() - sent));
    }
    inputAck_ = ack;
    for (const TransformEntry& e : m.Field("entries").entries) {
        NetworkObject* o = FindObject(e.object);
        // Owned objects keep their own pose, and ids not known here, perhaps not spawned yet, are
        // skipped.
        if (!o || o->HasStateAuthority() || !o->Object().Get<NetworkTransform>()) continue;
        o->GetTransform().SetPosition(e.position);
        o->GetTransform().SetRotation(Quat(e.rotation.w, e.rotation.x, e.rotation.y, e.rotation.z));
    }
}

// Checks that this peer may send the call, then decides from the pattern and authorities where it
// runs. True means the call was allowed, not that it arrived: without a room the wire part is
// skipped.
bool NetworkRunner::SendRpc(NetworkBehaviour& sender, Message message) {
    NetworkObject* net = sender.Net();
    if (!net) return false;
    const MessageSpec& spec = message.spec();
    bool state = net->HasStateAuthority(), input = net->HasInputAuthority();
    // InputToState asks for the input authority; the other patterns ask for the state authority.
    bool allowed = spec.pattern == Pattern::InputToState ? input : state;
    if (!allowed) {
        DebugLog(fmt::format("network: {} refused, this peer may not send it", spec.name));
        return false;
    }
    if (IsResimulation()) return false;
    // A StateToAll call runs here and is also sent. The two directed patterns do one or the other:
    // with both authorities on this peer, InputToState runs here and sends nothing.
    bool local = spec.pattern == Pattern::StateToAll ||
                 (spec.pattern == Pattern::InputToState && state) ||
                 (spec.pattern == Pattern::StateToInput && input);
    bool wire = spec.pattern == Pattern::StateToAll ||
                (spec.pattern == Pattern::InputToState && !state) ||
                (spec.pattern == Pattern::StateToInput && !input);
    if (wire && IsConnected()) Send(message);
    if (local) {
        // Counted before the handler runs, as in DeliverRpc, so calls the handler makes in turn
        // come after this one in the digest.
        if (spec.pattern == Pattern::StateToAll) Applied(message);
        sender.DeliverRpc(message);
    }
    return true;
}

// Folds the encoded call into a running digest and counts it. Xor followed by multiplication makes
// the result depend on order, so peers that start from the same digest and apply the same encoded
// calls in the same order end with the same value.
void NetworkRunner::Applied(const Message& message) {
    std::vector<uint8_t> bytes;
    if (!Encode(message, bytes).ok()) return;
    for (uint8_t b : bytes) {
        digest_ ^= b;
        digest_ *= 1099511628211ull;
    }
    ++actions_;
}

// The receiving end of a call from the wire. One for an unknown object is dropped and not counted;
// otherwise the object's behaviours are asked in turn and the first that handles it ends the
// search.
void NetworkRunner::DeliverRpc(const Message& m) {
    NetworkObject* o = FindObject(m.Object());
    if (!o) return;
    if (m.spec().pattern == Pattern::StateToAll) Applied(m);
    for (auto* b : o->Object().GetAll<NetworkBehaviour>())
        if (b->DeliverRpc(m)) return;
}

}  // namespace hr::platform::net
