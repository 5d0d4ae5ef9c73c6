/*
 * Pairs peers into rooms of two and relays their messages after checking who may send what. Step
 * drains transport events: a message passes OnReceived (rate, decoding, channel), then Handle
 * (hello and lobby), then HandleRoomMessage (authority and routing). peers_, byLink_ and rooms_
 * refer to each other by id, and the two room indexes must change together with rooms_. Broken
 * rules end in Refuse, which may put the peer out and so destroy its room. Start must succeed
 * before Step, as the transport is made there.
 */
#include "server/RoomServer.h"

#include <fmt/format.h>
#include <algorithm>

namespace hr::server {

using net::Message;
using net::MsgId;
using net::ShutdownReason;

namespace {

// Counted over the whole connection and not reset with the strike window.
constexpr int kRefusalsLoggedPerPeer = 5;
// How long a peer that was put out may linger before Timers drops its link by force.
constexpr uint32_t kClosingGraceMs = 2000;

Refusal FromDecode(net::DecodeError e) {
    switch (e) {
        case net::DecodeError::Empty:
            return Refusal::Empty;
        case net::DecodeError::UnknownMessage:
            return Refusal::UnknownMessage;
        case net::DecodeError::Truncated:
            return Refusal::Truncated;
        case net::DecodeError::TrailingBytes:
            return Refusal::TrailingBytes;
        case net::DecodeError::Oversized:
            return Refusal::Oversized;
        case net::DecodeError::OutOfRange:
            return Refusal::OutOfRange;
        case net::DecodeError::NonFinite:
            return Refusal::NonFinite;
        case net::DecodeError::BadText:
            return Refusal::BadText;
        case net::DecodeError::TextTooLong:
            return Refusal::TextTooLong;
        // A decode error without a case of its own is counted as truncated, so the result can
        // always index the counters.
        default:
            return Refusal::Truncated;
    }
}

double MsSince(RoomServer::Clock::time_point then, RoomServer::Clock::time_point now) {
    return std::chrono::duration<double, std::milli>(now - then).count();
}

void Log(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

// The table follows the order of the enum. The assertion catches a missing name but not two
// swapped ones, so a new reason needs its name at the same position. Count itself must not be
// passed.
std::string_view RefusalName(Refusal r) {
    static constexpr std::string_view kNames[] = {
        "empty",        "unknown_message", "truncated",  "trailing_bytes", "oversized",
        "out_of_range", "non_finite",      "bad_text",   "text_too_long",  "wrong_channel",
        "before_hello", "version",         "authority",  "state",          "unknown_object",
        "rate",         "room_full",       "rooms_full", "peers_full",     "objects_full"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(Refusal::Count));
    return kNames[static_cast<std::size_t>(r)];
}

// Bound to the enum's order in the same way as RefusalName.
std::string_view DropName(Drop d) {
    static constexpr std::string_view kNames[] = {"hello_timeout", "idle_timeout", "vanished",
                                                  "rule_breaking"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(Drop::Count));
    return kNames[static_cast<std::size_t>(d)];
}

// Refills for the time passed, then spends. The cap is one second's allowance: at a rate of 50, a
// gap of 100 ms adds 5 tokens, and a long silence never saves up more than 50. A failed take
// spends nothing but keeps the refill, and an amount above the rate can never succeed.
bool RoomServer::Bucket::Take(double amount, Clock::time_point now) {
    tokens = std::min(rate, tokens + rate * MsSince(last, now) / 1000.0);
    last = now;
    if (tokens < amount) return false;
    tokens -= amount;
    return true;
}

bool RoomServer::Start(const ServerOptions& options, std::string& error) {
    options_ = options;
    // Zero means derive the limit: two peers per room plus 64 for the lobby. 100 rooms give 264
    // peers, and from 1968 rooms on the cap of 4000 holds.
    if (options_.maxPeers == 0)
        options_.maxPeers = std::min<std::size_t>(4000, options_.maxRooms * 2 + 64);
    net::TransportOptions t;
    // A few spare slots, so a peer over the limit can still be told why it is refused.
    t.maxPeers = options_.maxPeers + 8;
    t.maxPacketBytes = 1024;
    t.maxWaitingBytes = 64 * 1024;
    t.peerTimeoutMs = options_.peerTimeoutMs;
    transport_ = net::Transport::Listen(options_.port, t, error);
    started_ = Clock::now();
    return transport_ != nullptr;
}

std::size_t RoomServer::OpenRooms() const {
    return std::count_if(rooms_.begin(), rooms_.end(), [](const auto& r) { return r.second.open; });
}

// Skips 0, which the routing and the room code read as nobody, and ids still held by a connected
// peer.
uint16_t RoomServer::NewPeerId() {
    // Identities are the server's; a peer never picks its own.
    while (nextPeer_ == 0 || peers_.count(nextPeer_)) ++nextPeer_;
    return nextPeer_++;
}

RoomServer::Peer* RoomServer::FindPeer(uint16_t id) {
    auto it = peers_.find(id);
    return it == peers_.end() ? nullptr : &it->second;
}

RoomServer::Room* RoomServer::FindRoom(uint32_t id) {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : &it->second;
}

// Counts only what the transport accepted. An unknown peer id is ignored, so callers may address
// someone who has just gone.
void RoomServer::SendRaw(uint16_t peerId, net::Channel channel, const std::vector<uint8_t>& bytes) {
    Peer* p = FindPeer(peerId);
    if (!p || !transport_->Send(p->link, channel, bytes)) return;
    ++counters_.messagesOut;
    counters_.bytesOut += bytes.size();
}

// A message that fails to encode is dropped without a log line.
void RoomServer::SendTo(uint16_t peerId, const Message& m) {
    std::vector<uint8_t> bytes;
    if (!net::Encode(m, bytes).ok()) return;
    SendRaw(peerId, m.spec().channel, bytes);
}

void RoomServer::Step(uint32_t waitMs) {
    // A bounded batch keeps the timers running under a flood.
    for (int i = 0; i < 4096; ++i) {
        // Only the first poll may block; the rest take what is already queued, so one step waits
        // at most once.
        net::NetEvent e = transport_->Poll(i == 0 ? waitMs : 0);
        if (e.kind == net::NetEvent::Kind::None) break;
        switch (e.kind) {
            case net::NetEvent::Kind::Connected:
                OnConnected(e.peer);
                break;
            case net::NetEvent::Kind::Disconnected:
                OnDisconnected(e.peer, e.data);
                break;
            case net::NetEvent::Kind::Received:
                OnReceived(e.peer, e.channel, e.bytes);
                break;
            case net::NetEvent::Kind::None:
                break;
        }
    }
    Timers(Clock::now());
    transport_->Flush();
}

void RoomServer::OnConnected(net::PeerId link) {
    auto now = Clock::now();
    // The refused link gets no Peer and no byLink_ entry, so its later events find nothing and are
    // ignored.
    if (peers_.size() >= options_.maxPeers) {
        ++counters_.refused[static_cast<std::size_t>(Refusal::PeersFull)];
        std::vector<uint8_t> bytes;
        net::Encode(net::Make(MsgId::Shutdown, {static_cast<int>(ShutdownReason::ServerFull)}),
                    bytes);
        transport_->Send(link, net::Channel::Reliable, bytes);
        transport_->Disconnect(link, 0);
        Log(fmt::format("refused {}: server full ({} peers)", transport_->Address(link),
                        peers_.size()));
        return;
    }
    Peer p;
    p.link = link;
    p.id = NewPeerId();
    p.connectedAt = p.lastActivity = p.strikeWindowStart = now;
    // Both buckets start full, so a new peer may use a whole second's allowance at once.
    p.messages = {options_.rateMessages, options_.rateMessages, now};
    p.bytes = {options_.rateBytes, options_.rateBytes, now};
    byLink_[link] = p.id;
    peers_[p.id] = p;
}

void RoomServer::OnDisconnected(net::PeerId link, uint32_t data) {
    auto it = byLink_.find(link);
    if (it == byLink_.end()) return;
    uint16_t id = it->second;
    byLink_.erase(it);
    Peer* p = FindPeer(id);
    if (!p) return;
    // Data of 0 is taken as a link lost without a goodbye. A peer already being put out was
    // counted when that was decided, so it is not counted again here.
    if (data == 0 && !p->closing) ++counters_.dropped[static_cast<std::size_t>(Drop::Vanished)];
    // Leave needs the Peer, so the entry is erased only after the room has been shut down.
    Leave(*p, data == 0 ? "vanished" : "disconnected");
    peers_.erase(id);
}

// Counts, logs the first few and adds a strike. Reaching PutOut from here erases the peer's room,
// so a caller must return at once and not touch a Room reference again. The Peer itself stays in
// peers_, marked closing.
void RoomServer::Refuse(Peer& peer, Refusal why, const std::string& detail) {
    ++counters_.refused[static_cast<std::size_t>(why)];
    if (peer.refusalsLogged < kRefusalsLoggedPerPeer) {
        Log(fmt::format("refused from peer {}: {}{}{}", peer.id, RefusalName(why),
                        detail.empty() ? "" : ": ", detail));
        if (++peer.refusalsLogged == kRefusalsLoggedPerPeer)
            Log(fmt::format("peer {}: further refusals are only counted", peer.id));
    }
    auto now = Clock::now();
    // The window is fixed, not sliding: it restarts at the first refusal after it has run out,
    // with the strikes back at zero.
    if (MsSince(peer.strikeWindowStart, now) > options_.strikeWindowMs) {
        peer.strikeWindowStart = now;
        peer.strikes = 0;
    }
    // The limit itself is still tolerated: with a limit of 10, the eleventh refusal inside one
    // window puts the peer out.
    if (++peer.strikes > options_.strikeLimit) {
        ++counters_.dropped[static_cast<std::size_t>(Drop::RuleBreaking)];
        Log(fmt::format("peer {}: put out for breaking the rules {} times", peer.id, peer.strikes));
        PutOut(peer, ShutdownReason::RuleBreaking);
    }
}

// The notice is queued before the disconnect so that it can still go out. The closing flag makes a
// second call do nothing and makes OnReceived ignore what still arrives; the entry stays until the
// link reports its end or Timers removes it.
void RoomServer::PutOut(Peer& peer, ShutdownReason reason) {
    if (peer.closing) return;
    SendTo(peer.id, net::Make(MsgId::Shutdown, {static_cast<int>(reason)}));
    Leave(peer, "put out");
    peer.closing = true;
    peer.closingSince = Clock::now();
    transport_->Disconnect(peer.link, 1);
}

void RoomServer::OnReceived(net::PeerId link, net::Channel channel,
                            const std::vector<uint8_t>& bytes) {
    auto it = byLink_.find(link);
    if (it == byLink_.end()) return;
    Peer* peer = FindPeer(it->second);
    if (!peer || peer->closing) return;
    ++counters_.messagesIn;
    counters_.bytesIn += bytes.size();
    auto now = Clock::now();
    // Set before any check, so even a refused message counts as activity for the lobby timeout.
    peer->lastActivity = now;
    // Rate first, so a flood costs no decoding.
    if (!peer->messages.Take(1, now) || !peer->bytes.Take(static_cast<double>(bytes.size()), now))
        return Refuse(*peer, Refusal::Rate, {});
    Message m;
    net::DecodeResult r = net::Decode(bytes, m);
    if (!r.ok()) return Refuse(*peer, FromDecode(r.error), r.Describe());
    const net::MessageSpec& spec = m.spec();
    if (spec.channel != channel)
        return Refuse(*peer, Refusal::WrongChannel, std::string(spec.name));
    // Messages only the server may send stop here, before any room state is looked at.
    if (spec.sender == net::Sender::Server)
        return Refuse(*peer, Refusal::Authority, std::string(spec.name) + " is the server's");
    Handle(*peer, m, bytes);
}

void RoomServer::Handle(Peer& peer, const Message& m, const std::vector<uint8_t>& bytes) {
    if (m.id == MsgId::Hello) {
        if (peer.hello) return Refuse(peer, Refusal::State, "second Hello");
        int version = m.Int("protocolVersion");
        // A wrong version leads straight to PutOut without a strike, since the peer could not go
        // on anyway. The hello flag stays false, so no other message could have passed before
        // this.
        if (version != net::kProtocolVersion) {
            ++counters_.refused[static_cast<std::size_t>(Refusal::Version)];
            Log(fmt::format("peer {}: protocol {} (this server speaks {})", peer.id, version,
                            net::kProtocolVersion));
            return PutOut(peer, ShutdownReason::ProtocolMismatch);
        }
        peer.hello = true;
        SendTo(peer.id, net::Make(MsgId::Welcome, {net::kProtocolVersion, peer.id}));
        return;
    }
    if (!peer.hello) return Refuse(peer, Refusal::BeforeHello, std::string(m.spec().name));

    switch (m.id) {
        case MsgId::QuickMatch:
        case MsgId::JoinRoom: {
            if (peer.room) return Refuse(peer, Refusal::State, "already in a room");
            bool quick = m.id == MsgId::QuickMatch;
            if (quick) {
                // The front of the list is the room that has waited longest. Join takes it off the
                // list once it is full, so the next quick match opens or finds another.
                if (!openQuickRooms_.empty()) {
                    Room* room = FindRoom(openQuickRooms_.front());
                    if (room) return Join(peer, *room);
                }
                return OpenRoomFor(peer, {}, true);
            }
            const std::string& name = m.Text("room");
            auto found = namedRooms_.find(name);
            if (found == namedRooms_.end()) return OpenRoomFor(peer, name, false);
            Room* room = FindRoom(found->second);
            // A name stays taken while its room exists, also when the room is closed to joins.
            // This refusal is counted directly and not through Refuse, so it costs no strike and
            // the peer stays in the lobby, free to try another name.
            if (!room || !room->open) {
                ++counters_.refused[static_cast<std::size_t>(Refusal::RoomFull)];
                Log(fmt::format("room \"{}\": peer {} refused, the room is full", name, peer.id));
                SendTo(peer.id,
                       net::Make(MsgId::Shutdown, {static_cast<int>(ShutdownReason::RoomFull)}));
                return;
            }
            return Join(peer, *room);
        }
        case MsgId::LeaveRoom:
            if (!peer.room) return Refuse(peer, Refusal::State, "LeaveRoom outside a room");
            return Leave(peer, "left");
        default:
            break;
    }
    Room* room = FindRoom(peer.room);
    if (!room) return Refuse(peer, Refusal::State, std::string(m.spec().name) + " outside a room");
    HandleRoomMessage(peer, *room, m, bytes);
}

// Checks run from the object to the sender's right to the content, and each failure returns before
// anything is changed or relayed. The master is the peer that room.master() names at this moment.
void RoomServer::HandleRoomMessage(Peer& peer, Room& room, const Message& m,
                                   const std::vector<uint8_t>& bytes) {
    const net::MessageSpec& spec = m.spec();
    const bool master = room.master() == peer.id;
    const std::string name(spec.name);

    // The object a message is addressed to, when it is.
    const Object* object = nullptr;
    // Id 0 means the message addresses no object. The authority checks below refuse such a message
    // if its sender rule needs an object.
    if (uint16_t id = m.Object()) {
        auto it = room.objects.find(id);
        if (it == room.objects.end()) return Refuse(peer, Refusal::UnknownObject, name);
        object = &it->second;
        if (spec.target != net::ObjectKind::None && object->kind != spec.target)
            return Refuse(peer, Refusal::UnknownObject, name + " on the wrong kind of object");
    }

    switch (spec.sender) {
        case net::Sender::Master:
            if (!master) return Refuse(peer, Refusal::Authority, name + " from the client peer");
            break;
        case net::Sender::StateAuthority:
            if (!object || object->stateAuthority != peer.id)
                return Refuse(peer, Refusal::Authority, name + " without state authority");
            break;
        case net::Sender::InputAuthority:
            if (!object || object->inputAuthority != peer.id)
                return Refuse(peer, Refusal::Authority, name + " without input authority");
            break;
        case net::Sender::SpawnRule:
            // The master may spawn anything. The other peer gets one Player with itself as input
            // authority, once per room, because Join clears the flag.
            if (!master && (m.Int("kind") != static_cast<int>(net::ObjectKind::Player) ||
                            m.Int("inputAuthority") != 1 || peer.spawnedOwnPlayer))
                return Refuse(peer, Refusal::Authority,
                              "the client peer may spawn only its own player");
            break;
        case net::Sender::AnyPeer:
        case net::Sender::Server:
            break;
    }

    if (m.id == MsgId::Snapshot) {
        // One unknown entry refuses the whole snapshot, so the other side never receives a part of
        // it.
        for (const auto& e : m.Field("entries").entries)
            if (!room.objects.count(e.object))
                return Refuse(peer, Refusal::UnknownObject, "Snapshot entry");
    }

    switch (m.id) {
        case MsgId::CloseRoom:
            // Closing only stops further joins; the room and its peers carry on. A repeated
            // request is accepted without a second notice.
            if (room.open) {
                room.open = false;
                std::erase(openQuickRooms_, room.id);
                Log(fmt::format("room {}: closed by its master client", room.id));
                for (uint16_t p : room.peers) SendTo(p, net::Make(MsgId::RoomClosed));
            }
            return;
        case MsgId::SpawnRequest: {
            if (room.objects.size() >= options_.maxObjectsPerRoom)
                return Refuse(peer, Refusal::ObjectsFull, {});
            // Set after the object limit is checked, so a spawn refused for lack of space does not
            // use up the peer's only one.
            if (!master) peer.spawnedOwnPlayer = true;
            Object o;
            o.id = room.nextObject++;
            o.kind = static_cast<net::ObjectKind>(m.Int("kind"));
            // The master simulates every object, whoever asked for it; the requester can gain
            // input authority only.
            o.stateAuthority = room.master();
            o.inputAuthority = m.Int("inputAuthority") ? peer.id : 0;
            // Kept as the message for later joiners, with request 0 and the position at the time
            // of spawning. Only the requester's copy carries its own request number, which lets it
            // match the answer to what it asked.
            o.spawn = net::Make(
                MsgId::Spawn, {o.id, 0, m.Int("kind"), o.stateAuthority, o.inputAuthority,
                               m.Float("x"), m.Float("y"), m.Float("z"), m.Field("rotation").quat});
            room.objects[o.id] = o;
            for (uint16_t p : room.peers) {
                Message spawn = o.spawn;
                if (p == peer.id) spawn.Field("request").number = m.Int("request");
                SendTo(p, spawn);
            }
            return;
        }
        default:
            break;
    }

    uint16_t to = 0;
    switch (spec.route) {
        case net::Route::Server:
            return;
        case net::Route::ToOther:
            // Rooms hold at most two peers, so this finds the single other one, or leaves 0 when
            // the sender is alone.
            for (uint16_t p : room.peers)
                if (p != peer.id) to = p;
            break;
        case net::Route::ToStateAuthority:
            to = object ? object->stateAuthority : 0;
            break;
        case net::Route::ToInputAuthority:
            to = object ? object->inputAuthority : 0;
            break;
    }
    // The sender ran its own handling; nothing comes back to it.
    if (to && to != peer.id) SendRaw(to, spec.channel, bytes);
    // Erased after the routing has read the authorities through object, which points into this
    // map. Later messages that name the id are refused as unknown.
    if (m.id == MsgId::Despawn) room.objects.erase(m.Object());
}

void RoomServer::OpenRoomFor(Peer& peer, std::string name, bool quick) {
    // A full server is not the peer's mistake: it is counted and answered, but adds no strike.
    if (rooms_.size() >= options_.maxRooms) {
        ++counters_.refused[static_cast<std::size_t>(Refusal::RoomsFull)];
        Log(fmt::format("peer {}: no room opened, the server holds its limit of {} rooms", peer.id,
                        options_.maxRooms));
        SendTo(peer.id, net::Make(MsgId::Shutdown, {static_cast<int>(ShutdownReason::ServerFull)}));
        return;
    }
    Room room;
    room.id = nextRoom_++;
    room.name = std::move(name);
    room.quick = quick;
    ++counters_.roomsOpened;
    if (quick)
        openQuickRooms_.push_back(room.id);
    else
        namedRooms_[room.name] = room.id;
    Log(quick ? fmt::format("room {}: opened (quick match) by peer {}", room.id, peer.id)
              : fmt::format("room {}: opened as \"{}\" by peer {}", room.id, room.name, peer.id));
    // Join must get the stored room, as the local one has been moved from.
    auto& stored = rooms_[room.id] = std::move(room);
    Join(peer, stored);
}

// The order matters to the receiver: room first, then its objects, then its players. When peer 7
// joins peer 3, 7 gets RoomJoined, the spawns, PlayerJoined 3 and PlayerJoined 7; 3 gets
// PlayerJoined 7; then both get RoomClosed.
void RoomServer::Join(Peer& peer, Room& room) {
    room.peers.push_back(peer.id);
    peer.room = room.id;
    peer.spawnedOwnPlayer = false;
    if (room.peers.size() > 1)
        Log(fmt::format("room {}: peer {} joined, master client is peer {}", room.id, peer.id,
                        room.master()));
    SendTo(peer.id,
           net::Make(MsgId::RoomJoined, {room.name, peer.id, room.master(), room.quick ? 1 : 0}));
    for (const auto& [id, o] : room.objects) SendTo(peer.id, o.spawn);
    for (uint16_t p : room.peers) SendTo(peer.id, net::Make(MsgId::PlayerJoined, {p}));
    for (uint16_t p : room.peers)
        if (p != peer.id) SendTo(p, net::Make(MsgId::PlayerJoined, {peer.id}));
    // The second peer fills the room. If its master had closed it before, the notice has already
    // gone out and is not repeated.
    if (room.peers.size() >= 2 && room.open) {
        room.open = false;
        std::erase(openQuickRooms_, room.id);
        Log(fmt::format("room {}: full, closed to further joins", room.id));
        for (uint16_t p : room.peers) SendTo(p, net::Make(MsgId::RoomClosed));
    }
}

// Also called for peers in the lobby, where no room is found and nothing happens. Otherwise the
// room is gone when this returns, so references to it are dead.
void RoomServer::Leave(Peer& peer, const char* why) {
    Room* room = FindRoom(peer.room);
    peer.room = 0;
    if (!room) return;
    // Taken off the list first, so the leaver is not told about its own departure.
    std::erase(room->peers, peer.id);
    Log(fmt::format("room {}: peer {} {}", room->id, peer.id, why));
    CloseRoom(*room, peer.id, ShutdownReason::OpponentLeft, why);
}

void RoomServer::CloseRoom(Room& room, uint16_t leaver, ShutdownReason reason, const char* why) {
    // A room lives only while both stay: whoever is left is told and goes back to the lobby.
    for (uint16_t p : room.peers) {
        if (leaver) SendTo(p, net::Make(MsgId::PlayerLeft, {leaver}));
        SendTo(p, net::Make(MsgId::Shutdown, {static_cast<int>(reason)}));
        // Puts the remaining peer back in the lobby, where it may ask for a new match over the
        // same connection.
        if (Peer* other = FindPeer(p)) other->room = 0;
    }
    Log(fmt::format("room {}: shut down ({})", room.id, why));
    // Both indexes are cleared while the room's name and id can still be read; erasing from rooms_
    // comes last because it destroys the room. A named room's name is free again from here.
    if (!room.quick) namedRooms_.erase(room.name);
    std::erase(openQuickRooms_, room.id);
    rooms_.erase(room.id);
}

void RoomServer::Timers(Clock::time_point now) {
    // Ids are collected first and acted on afterwards, because erasing from peers_ inside the loop
    // would invalidate its iterator. A peer put out below turns up in gone on a later step, once
    // its grace has passed.
    std::vector<uint16_t> late, idle, gone;
    for (auto& [id, p] : peers_) {
        if (p.closing) {
            if (MsSince(p.closingSince, now) > kClosingGraceMs) gone.push_back(id);
        } else if (!p.hello && MsSince(p.connectedAt, now) > options_.helloTimeoutMs) {
            // Peers inside a room are not timed here; only a missing hello or silence in the lobby
            // counts.
            late.push_back(id);
        } else if (p.hello && !p.room && MsSince(p.lastActivity, now) > options_.lobbyIdleMs) {
            idle.push_back(id);
        }
    }
    for (uint16_t id : late) {
        ++counters_.dropped[static_cast<std::size_t>(Drop::HelloTimeout)];
        Log(fmt::format("peer {}: no hello in time", id));
        PutOut(peers_[id], ShutdownReason::Timeout);
    }
    for (uint16_t id : idle) {
        ++counters_.dropped[static_cast<std::size_t>(Drop::IdleTimeout)];
        Log(fmt::format("peer {}: idle in the lobby", id));
        PutOut(peers_[id], ShutdownReason::Timeout);
    }
    for (uint16_t id : gone) {
        Peer& p = peers_[id];
        // PutOut has already taken the peer out of its room, so only the link and the two entries
        // remain. Without the byLink_ entry, a late disconnect event is ignored.
        byLink_.erase(p.link);
        transport_->Drop(p.link);
        peers_.erase(id);
    }
}

void RoomServer::Stop() {
    // Goes past Leave and CloseRoom on purpose of the reason sent: players hear that the server is
    // closing, not that their opponent left.
    for (auto& [id, p] : peers_)
        if (!p.closing)
            SendTo(id,
                   net::Make(MsgId::Shutdown, {static_cast<int>(ShutdownReason::ServerClosing)}));
    for (auto& [id, p] : peers_) transport_->Disconnect(p.link, 1);
    for (auto& [id, room] : rooms_) Log(fmt::format("room {}: shut down (server closing)", id));
    rooms_.clear();
    namedRooms_.clear();
    openQuickRooms_.clear();
    auto until = Clock::now() + std::chrono::milliseconds(500);
    // Waits up to half a second for the links to report their end; messages that arrive meanwhile
    // are discarded.
    while (!byLink_.empty() && Clock::now() < until) {
        net::NetEvent e = transport_->Poll(10);
        if (e.kind == net::NetEvent::Kind::Disconnected) byLink_.erase(e.peer);
    }
    peers_.clear();
}

std::string RoomServer::StatsJson() const {
    std::string refused, dropped;
    // The index doubles as the enum value, so counter and name stay in step. The comma goes before
    // each entry but the first. Names are fixed plain words and need no escaping.
    for (std::size_t i = 0; i < counters_.refused.size(); ++i)
        refused += fmt::format("{}\"{}\":{}", i ? "," : "", RefusalName(static_cast<Refusal>(i)),
                               counters_.refused[i]);
    for (std::size_t i = 0; i < counters_.dropped.size(); ++i)
        dropped += fmt::format("{}\"{}\":{}", i ? "," : "", DropName(static_cast<Drop>(i)),
                               counters_.dropped[i]);
    double uptime = std::chrono::duration<double>(Clock::now() - started_).count();
    // Doubled braces print as single ones, so the triple braces wrap a list in its own object.
    // Before a transport exists, the wire counts read 0.
    return fmt::format(
        "{{\"uptime_s\":{:.1f},\"rooms\":{},\"open_rooms\":{},\"rooms_opened\":{},\"peers\":{},"
        "\"messages_in\":{},\"bytes_in\":{},\"messages_out\":{},\"bytes_out\":{},"
        "\"wire_bytes_in\":{},\"wire_bytes_out\":{},\"refused\":{{{}}},\"dropped\":{{{}}}}}",
        uptime, rooms_.size(), OpenRooms(), counters_.roomsOpened, peers_.size(),
        counters_.messagesIn, counters_.bytesIn, counters_.messagesOut, counters_.bytesOut,
        transport_ ? transport_->WireBytesReceived() : 0,
        transport_ ? transport_->WireBytesSent() : 0, refused, dropped);
}

}  // namespace hr::server
