#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/Transport.h"

namespace hr::server {

namespace net = platform::net;

struct ServerOptions {
    uint16_t port = net::kDefaultPort;
    std::size_t maxRooms = 1000;
    std::size_t maxPeers = 0;  // 0: two per room and a lobby's worth more
    uint32_t peerTimeoutMs = 5000;
    uint32_t helloTimeoutMs = 5000;
    uint32_t lobbyIdleMs = 120000;  // connected, said hello, in no room
    double rateMessages = 120;      // per second per peer, with a one-second burst
    double rateBytes = 12 * 1024;
    int strikeLimit = 32;  // refusals within strikeWindowMs before the peer is put out
    uint32_t strikeWindowMs = 10000;
    std::size_t maxObjectsPerRoom = 16;
};

// Why the server refused or dropped something; each has a counter in the stats line.
enum class Refusal : uint8_t {
    Empty,
    UnknownMessage,
    Truncated,
    TrailingBytes,
    Oversized,
    OutOfRange,
    NonFinite,
    BadText,
    TextTooLong,
    WrongChannel,
    BeforeHello,
    Version,
    Authority,
    State,  // not valid where the peer is (a join while in a room, a call outside one)
    UnknownObject,
    Rate,
    RoomFull,
    RoomsFull,
    PeersFull,
    ObjectsFull,
    Count
};
std::string_view RefusalName(Refusal r);

enum class Drop : uint8_t { HelloTimeout, IdleTimeout, Vanished, RuleBreaking, Count };
std::string_view DropName(Drop d);

struct Counters {
    uint64_t messagesIn = 0, bytesIn = 0, messagesOut = 0, bytesOut = 0;
    uint64_t roomsOpened = 0;
    std::array<uint64_t, static_cast<std::size_t>(Refusal::Count)> refused{};
    std::array<uint64_t, static_cast<std::size_t>(Drop::Count)> dropped{};
    uint64_t Refused(Refusal r) const { return refused[static_cast<std::size_t>(r)]; }
};

// Rooms of two peers in the lobby "HoopRumble", relaying between them what the protocol table
// allows and refusing the rest.
class RoomServer {
public:
    using Clock = std::chrono::steady_clock;

    bool Start(const ServerOptions& options, std::string& error);
    uint16_t Port() const { return transport_->LocalPort(); }

    // Waits at most waitMs for traffic, handles all that came, sends, runs the timers.
    void Step(uint32_t waitMs);
    // Tells every peer the server is closing and lets the notices go out (bounded).
    void Stop();

    const Counters& counters() const { return counters_; }
    std::size_t Rooms() const { return rooms_.size(); }
    std::size_t OpenRooms() const;
    std::size_t Peers() const { return peers_.size(); }
    std::string StatsJson() const;

private:
    struct Bucket {
        double tokens = 0, rate = 0;
        Clock::time_point last;
        bool Take(double amount, Clock::time_point now);
    };
    struct Object {
        uint16_t id = 0;
        net::ObjectKind kind = net::ObjectKind::None;
        uint16_t stateAuthority = 0, inputAuthority = 0;
        net::Message spawn;  // replayed to a peer that joins later
    };
    struct Room {
        uint32_t id = 0;
        std::string name;  // empty for a quick room
        bool quick = false;
        bool open = true;
        std::vector<uint16_t> peers;  // join order; the first is the master client
        std::map<uint16_t, Object> objects;
        uint16_t nextObject = 1;
        uint16_t master() const { return peers.empty() ? 0 : peers.front(); }
    };
    struct Peer {
        net::PeerId link = 0;
        uint16_t id = 0;
        bool hello = false;
        bool closing = false;  // told to go; nothing more is accepted
        uint32_t room = 0;
        bool spawnedOwnPlayer = false;
        Clock::time_point connectedAt, lastActivity, closingSince;
        Bucket messages, bytes;
        int strikes = 0;
        Clock::time_point strikeWindowStart;
        int refusalsLogged = 0;
    };

    void OnConnected(net::PeerId link);
    void OnDisconnected(net::PeerId link, uint32_t data);
    void OnReceived(net::PeerId link, net::Channel channel, const std::vector<uint8_t>& bytes);
    void Handle(Peer& peer, const net::Message& m, const std::vector<uint8_t>& bytes);
    void HandleRoomMessage(Peer& peer, Room& room, const net::Message& m,
                           const std::vector<uint8_t>& bytes);
    void Join(Peer& peer, Room& room);
    void OpenRoomFor(Peer& peer, std::string name, bool quick);
    void Leave(Peer& peer, const char* why);
    void CloseRoom(Room& room, uint16_t except, net::ShutdownReason reason, const char* why);
    void Refuse(Peer& peer, Refusal why, const std::string& detail);
    void PutOut(Peer& peer, net::ShutdownReason reason);
    void Timers(Clock::time_point now);

    void SendTo(uint16_t peerId, const net::Message& m);
    void SendRaw(uint16_t peerId, net::Channel channel, const std::vector<uint8_t>& bytes);
    Peer* FindPeer(uint16_t id);
    Room* FindRoom(uint32_t id);
    uint16_t NewPeerId();

    ServerOptions options_;
    std::unique_ptr<net::Transport> transport_;
    std::unordered_map<uint16_t, Peer> peers_;
    std::unordered_map<net::PeerId, uint16_t> byLink_;
    std::map<uint32_t, Room> rooms_;
    std::map<std::string, uint32_t> namedRooms_;
    std::vector<uint32_t> openQuickRooms_;  // oldest first
    uint32_t nextRoom_ = 1;
    uint16_t nextPeer_ = 1;
    Counters counters_;
    Clock::time_point started_;
};

}  // namespace hr::server
