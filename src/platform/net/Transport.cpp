/*
 * Runs one ENet host, as a server or a client, and turns its traffic into events that name peers
 * by number instead of by pointer. Listen and Connect each take a share of the ENet library first,
 * then fill an Impl, whose destructor gives that share back. From then on Poll drives everything:
 * it services the socket, adopts new peers into the id table and removes closed ones. The other
 * calls look a peer up in that table and treat an unknown id as a peer that has gone.
 */
#include "platform/net/Transport.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <charconv>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace hr::platform::net {

namespace {

// Guards the count, which every transport in the process shares, so that two threads opening or
// closing transports cannot start or stop ENet twice.
std::mutex gInitMutex;
int gInitCount = 0;

bool AcquireEnet() {
    std::lock_guard lock(gInitMutex);
    // A failed start leaves the count at 0, so the next caller tries again.
    if (gInitCount == 0 && enet_initialize() != 0) return false;
    ++gInitCount;
    return true;
}

void ReleaseEnet() {
    std::lock_guard lock(gInitMutex);
    if (--gInitCount == 0) enet_deinitialize();
}

constexpr std::size_t kChannels = 2;

}  // namespace

// Built after AcquireEnet has succeeded and not before: the destructor releases a share in every
// case, including an early return halfway through Listen or Connect.
struct Transport::Impl {
    ENetHost* host = nullptr;
    // Bytes already moved out of ENet's 32-bit counters; the totals add the live counter to these.
    uint64_t sentBefore = 0, receivedBefore = 0;
    TransportOptions options;
    // Adopted peers. A client's server is in here from Connect on, before the handshake is done.
    std::unordered_map<PeerId, ENetPeer*> peers;
    PeerId nextId = 1;
    PeerId serverPeer = 0;
    bool client = false;

    ~Impl() {
        // The host has to go before the library share, since releasing the last share shuts ENet
        // down. It is null when setup failed early.
        if (host) enet_host_destroy(host);
        ReleaseEnet();
    }

    PeerId Adopt(ENetPeer* peer) {
        PeerId id = nextId++;
        // The id travels in ENet's user pointer, so IdOf can name an event's peer without
        // searching the table. A null pointer reads back as 0, the id no peer has.
        peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        peers[id] = peer;
        // Zero keeps ENet's own limit on resends. With minimum and maximum equal, the elapsed time
        // alone decides when an unanswered peer is dropped.
        enet_peer_timeout(peer, 0, options.peerTimeoutMs, options.peerTimeoutMs);
        return id;
    }

    static PeerId IdOf(const ENetPeer* peer) {
        return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data));
    }

    ENetPeer* Find(PeerId id) const {
        auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second;
    }

    // Needs a created host, because enet_host_create fills in ENet's much larger defaults.
    void Limit() {
        host->maximumPacketSize = options.maxPacketBytes;
        host->maximumWaitingData = options.maxWaitingBytes;
    }
};

Transport::Transport(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Transport::~Transport() = default;

std::unique_ptr<Transport> Transport::Listen(uint16_t port, const TransportOptions& options,
                                             std::string& error, const std::string& bindHost) {
    if (!AcquireEnet()) {
        error = "the network library could not start";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bindHost.empty() && enet_address_set_host(&address, bindHost.c_str()) != 0) {
        error = "cannot resolve " + bindHost;
        return nullptr;
    }
    // The two zeros set no bandwidth limit in either direction.
    impl->host = enet_host_create(&address, options.maxPeers, kChannels, 0, 0);
    if (!impl->host) {
        error = "cannot listen on UDP port " + std::to_string(port) + " (in use?)";
        return nullptr;
    }
    impl->Limit();
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Transport>(new Transport(std::move(impl)));
}

std::unique_ptr<Transport> Transport::Connect(const std::string& host, uint16_t port,
                                              const TransportOptions& options, std::string& error) {
    if (!AcquireEnet()) {
        error = "the network library could not start";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->client = true;
    ENetAddress address{};
    // This looks up the name and can block while it does.
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        error = "cannot resolve " + host;
        return nullptr;
    }
    address.port = port;
    // No address to bind to and room for one peer: this host takes the outgoing connection and
    // nothing else.
    impl->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!impl->host) {
        error = "cannot open a UDP socket";
        return nullptr;
    }
    impl->Limit();
    // This queues the connection request; the handshake goes forward as Poll services the host.
    ENetPeer* peer = enet_host_connect(impl->host, &address, kChannels, 0);
    if (!peer) {
        error = "cannot start a connection";
        return nullptr;
    }
    // Adopted now so that ServerPeer has an id to give at once. Poll reuses this id when the
    // connection is made.
    impl->serverPeer = impl->Adopt(peer);
    return std::unique_ptr<Transport>(new Transport(std::move(impl)));
}

uint16_t Transport::LocalPort() const {
    ENetAddress a{};
    // Asks the socket rather than remembering the port, so a port of 0 given to Listen comes back
    // as the one the system chose.
    if (enet_socket_get_address(impl_->host->socket, &a) != 0) return 0;
    return a.port;
}

PeerId Transport::ServerPeer() const {
    return impl_->serverPeer;
}

bool Transport::Send(PeerId id, Channel channel, std::span<const uint8_t> bytes) {
    ENetPeer* peer = impl_->Find(id);
    if (!peer || bytes.empty() || bytes.size() > impl_->options.maxPacketBytes) return false;
    // The table also holds peers still connecting or already closing, and neither can take data.
    if (peer->state != ENET_PEER_STATE_CONNECTED) return false;
    uint32_t flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    // ENet copies the bytes, so the caller's span may go away after this call.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return false;
    // A queued packet belongs to ENet; a refused one is still ours to free.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool Transport::Send(PeerId peer, const Message& message) {
    std::vector<uint8_t> bytes;
    if (!Encode(message, bytes).ok()) return false;
    return Send(peer, message.spec().channel, bytes);
}

NetEvent Transport::Poll(uint32_t waitMs) {
    NetEvent out;
    // ENet's counters are 32 bits and left for the user to reset.
    if (impl_->host->totalSentData > (1u << 30)) {
        // Moved at 1 GiB, a quarter of what 32 bits hold, which leaves 3 GiB of room before the
        // next poll. The sum that WireBytesSent reports is the same before and after the move.
        impl_->sentBefore += impl_->host->totalSentData;
        impl_->host->totalSentData = 0;
    }
    if (impl_->host->totalReceivedData > (1u << 30)) {
        impl_->receivedBefore += impl_->host->totalReceivedData;
        impl_->host->totalReceivedData = 0;
    }
    ENetEvent e;
    // Events already waiting are handed out first without touching the socket. When there are
    // none, the host is serviced: it sends, receives and waits up to waitMs.
    int got = enet_host_check_events(impl_->host, &e);
    if (got == 0) got = enet_host_service(impl_->host, &e, waitMs);
    // A failure (negative) looks the same to the caller as no event.
    if (got <= 0) return out;
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            out.kind = NetEvent::Kind::Connected;
            // A client's peer got its id in Connect, and adopting it again would give it a second
            // one. A server meets the peer here for the first time.
            out.peer = impl_->client ? Impl::IdOf(e.peer) : impl_->Adopt(e.peer);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            out.kind = NetEvent::Kind::Disconnected;
            out.peer = Impl::IdOf(e.peer);
            out.data = e.data;
            // The id was read above, before the pointer is cleared below. ENet reuses its peer
            // slots, so an old id must not stay behind in one.
            impl_->peers.erase(out.peer);
            if (out.peer == impl_->serverPeer) impl_->serverPeer = 0;
            e.peer->data = nullptr;
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            out.kind = NetEvent::Kind::Received;
            out.peer = Impl::IdOf(e.peer);
            out.channel = e.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
            // A received packet is ours to destroy, so its bytes are copied out first.
            out.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            enet_packet_destroy(e.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    return out;
}

void Transport::Flush() {
    enet_host_flush(impl_->host);
}

void Transport::Disconnect(PeerId id, uint32_t data) {
    // The peer stays in the table until its Disconnected event reaches Poll; Send refuses it in
    // the meantime because its state is no longer connected.
    if (ENetPeer* peer = impl_->Find(id)) enet_peer_disconnect_later(peer, data);
}

void Transport::Drop(PeerId id) {
    ENetPeer* peer = impl_->Find(id);
    if (!peer) return;
    // enet_peer_reset raises no event, so the clean-up Poll does for a disconnect is done here.
    impl_->peers.erase(id);
    if (id == impl_->serverPeer) impl_->serverPeer = 0;
    peer->data = nullptr;
    enet_peer_reset(peer);
}

uint32_t Transport::SinceHeardMs(PeerId id) const {
    ENetPeer* peer = impl_->Find(id);
    // An unknown peer counts as silent for the longest time there is, so a test against a time
    // limit finds it gone.
    if (!peer) return UINT32_MAX;
    // Acknowledgements and pings count: a peer that answers nothing else still answers these.
    return ENET_TIME_DIFFERENCE(enet_time_get(), peer->lastReceiveTime);
}

uint64_t Transport::WireBytesSent() const {
    return impl_->sentBefore + impl_->host->totalSentData;
}

uint64_t Transport::WireBytesReceived() const {
    return impl_->receivedBefore + impl_->host->totalReceivedData;
}

uint32_t Transport::RoundTripMs(PeerId id) const {
    ENetPeer* peer = impl_->Find(id);
    return peer ? peer->roundTripTime : 0;
}

std::string Transport::Address(PeerId id) const {
    ENetPeer* peer = impl_->Find(id);
    if (!peer) return {};
    char ip[64] = {};
    if (enet_address_get_host_ip(&peer->address, ip, sizeof ip) != 0) return {};
    return std::string(ip) + ":" + std::to_string(peer->address.port);
}

std::size_t Transport::ConnectedPeers() const {
    // Counts adopted peers, so a client's pending connection and peers that are still closing are
    // included.
    return impl_->peers.size();
}

std::optional<HostPort> ParseHostPort(const std::string& text, std::string& error) {
    // The last colon splits the text, so a host may hold colons itself: "::1:7450" gives host
    // "::1" and port 7450. A colon in first place means there is no host.
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "expected HOST:PORT, got \"" + text + "\"";
        return std::nullopt;
    }
    std::string_view digits(text.data() + colon + 1, text.size() - colon - 1);
    unsigned port = 0;
    // from_chars accepts no sign or leading space, and reports a number too large for unsigned
    // through ec. It stops at the first non-digit, so "80x" parses as 80 but is refused because
    // end falls short of the text's end.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || port == 0 ||
        port > 65535) {
        error =
            "expected a port from 1 to 65535 after the colon, got \"" + std::string(digits) + "\"";
        return std::nullopt;
    }
    return HostPort{text.substr(0, colon), static_cast<uint16_t>(port)};
}

}  // namespace hr::platform::net
