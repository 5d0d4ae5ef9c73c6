#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Protocol.h"

namespace hr::platform::net {

// A peer on this transport; 0 is never one. Ids are not reused within a transport.
using PeerId = uint32_t;

struct TransportOptions {
    std::size_t maxPeers = 1;                 // a client needs one; the server sets its limit
    std::size_t maxPacketBytes = 1024;        // larger packets are neither sent nor accepted
    std::size_t maxWaitingBytes = 64 * 1024;  // per peer, data queued for delivery
    uint32_t peerTimeoutMs = 5000;            // a silent peer is given up after at most this
};

struct NetEvent {
    enum class Kind : uint8_t { None, Connected, Disconnected, Received };
    Kind kind = Kind::None;
    PeerId peer = 0;
    Channel channel = Channel::Reliable;
    // Disconnected: the value the other side gave when it closed (0 when it timed out or a
    // connect failed).
    uint32_t data = 0;
    std::vector<uint8_t> bytes;  // Received
};

// UDP with two channels: 0 reliable and ordered, 1 unreliable and sequenced. One object is
// either a listening server or a client with one connection. Not thread-safe; one thread
// polls and sends.
class Transport {
public:
    // Listens on every address (or `bindHost`) at `port`; 0 takes a free port (LocalPort()).
    static std::unique_ptr<Transport> Listen(uint16_t port, const TransportOptions& options,
                                             std::string& error, const std::string& bindHost = {});
    // Starts connecting; a Connected or Disconnected event (data 0) follows from Poll.
    static std::unique_ptr<Transport> Connect(const std::string& host, uint16_t port,
                                              const TransportOptions& options, std::string& error);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    uint16_t LocalPort() const;
    // The client's connection (0 before it was asked for or after it closed).
    PeerId ServerPeer() const;

    // Queues one packet; false when it is too large or the peer is gone.
    bool Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes);
    bool Send(PeerId peer, const Message& message);  // encoded, on the message's channel

    // Waits at most `waitMs` for the next event; Kind::None when there was none.
    NetEvent Poll(uint32_t waitMs = 0);
    // Puts everything queued on the wire now (Poll does too).
    void Flush();

    // Closes after the queued data is delivered; a Disconnected event follows.
    void Disconnect(PeerId peer, uint32_t data = 1);
    // Forgets the peer at once without telling it (it notices by its timeout).
    void Drop(PeerId peer);

    uint32_t RoundTripMs(PeerId peer) const;
    // Milliseconds since anything came from the peer, its pings and acknowledgements included.
    uint32_t SinceHeardMs(PeerId peer) const;
    // Every byte of every datagram this transport sent and took in, ENet's own headers,
    // acknowledgements and pings included (not the IP and UDP headers).
    uint64_t WireBytesSent() const;
    uint64_t WireBytesReceived() const;
    std::string Address(PeerId peer) const;
    std::size_t ConnectedPeers() const;

private:
    struct Impl;
    explicit Transport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// "host:port" with port 1..65535; nullopt and a message otherwise.
struct HostPort {
    std::string host;
    uint16_t port = 0;
};
std::optional<HostPort> ParseHostPort(const std::string& text, std::string& error);

inline constexpr uint16_t kDefaultPort = 7450;

}  // namespace hr::platform::net
