/*
 * Runs the transport over a real loopback connection and checks the address parser and the packet
 * reader on fixed input. The transport tests build a Pair and drive both ends by calling
 * ServerEvent, which polls until the server reports the wanted event. Events of other kinds are
 * dropped on the way, so a test has to wait for them in the order they happen, starting with the
 * connection.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/Transport.h"
#include "platform/net/Wire.h"

namespace hr::test {
namespace {

namespace net = platform::net;
using Clock = std::chrono::steady_clock;
using Kind = net::NetEvent::Kind;

// A listening transport and a client on loopback, polled in turn from this thread.
struct Pair {
    std::unique_ptr<net::Transport> server, client;
    // The client's id as the server knows it; stays 0 until a Connected event has passed through
    // ServerEvent.
    net::PeerId atServer = 0;

    // Port 0 lets the system choose a free port, which the client then reads from LocalPort. If
    // listening fails, both pointers stay null, and ServerEvent needs both of them set.
    explicit Pair(uint32_t timeoutMs = 3000) {
        std::string error;
        net::TransportOptions options;
        options.maxPeers = 4;
        options.peerTimeoutMs = timeoutMs;
        server = net::Transport::Listen(0, options, error, "127.0.0.1");
        if (!server) return;
        options.maxPeers = 1;
        client = net::Transport::Connect("127.0.0.1", server->LocalPort(), options, error);
    }

    // Polls both until the server sees an event of `kind` (others are skipped), or the wait ends.
    net::NetEvent ServerEvent(Kind kind, int waitMs = 3000) {
        // When the wait ends without a match, a default event is returned, so callers compare its
        // kind before using the rest.
        auto until = Clock::now() + std::chrono::milliseconds(waitMs);
        while (Clock::now() < until) {
            client->Poll(1);
            net::NetEvent e = server->Poll(1);
            // Recorded before the kind is compared, so the id is kept even if the caller waits for
            // something else.
            if (e.kind == Kind::Connected) atServer = e.peer;
            if (e.kind == kind) return e;
        }
        return {};
    }
};

TEST(Transport, DeliversTheReliableChannelInOrderAndTellsTheChannels) {
    Pair p;
    ASSERT_TRUE(p.server && p.client);
    EXPECT_NE(p.server->LocalPort(), 0);
    ASSERT_EQ(p.ServerEvent(Kind::Connected).kind, Kind::Connected);
    // The whole run is sent before the server is polled again, so the messages queue up and their
    // numbers then show whether the order held.
    for (uint32_t i = 0; i < 200; ++i) {
        net::WireWriter w;
        w.U32(i);
        ASSERT_TRUE(p.client->Send(p.client->ServerPeer(), net::Channel::Reliable, w.bytes));
    }
    for (uint32_t i = 0; i < 200; ++i) {
        auto e = p.ServerEvent(Kind::Received);
        ASSERT_EQ(e.kind, Kind::Received) << i;
        EXPECT_EQ(e.channel, net::Channel::Reliable);
        net::WireReader r(e.bytes);
        EXPECT_EQ(r.U32("i"), i);
    }
    ASSERT_TRUE(
        p.client->Send(p.client->ServerPeer(), net::Channel::Unreliable, std::vector<uint8_t>{7}));
    auto e = p.ServerEvent(Kind::Received);
    EXPECT_EQ(e.channel, net::Channel::Unreliable);
    EXPECT_EQ(e.bytes, std::vector<uint8_t>{7});
}

TEST(Transport, RefusesPacketsOverTheLimitAndPeersThatAreGone) {
    Pair p;
    ASSERT_EQ(p.ServerEvent(Kind::Connected).kind, Kind::Connected);
    // One byte over the default limit, which Pair leaves unchanged in its options.
    std::vector<uint8_t> big(net::TransportOptions{}.maxPacketBytes + 1, 1);
    EXPECT_FALSE(p.client->Send(p.client->ServerPeer(), net::Channel::Reliable, big));
    EXPECT_FALSE(p.client->Send(p.client->ServerPeer(), net::Channel::Reliable, {}));
    EXPECT_FALSE(p.client->Send(12345, net::Channel::Reliable, std::vector<uint8_t>{1}));
    // The 1 is a reason code that must reach the server as the event's data.
    p.client->Disconnect(p.client->ServerPeer(), 1);
    auto e = p.ServerEvent(Kind::Disconnected);
    EXPECT_EQ(e.kind, Kind::Disconnected);
    EXPECT_EQ(e.data, 1u);
    EXPECT_FALSE(p.server->Send(e.peer, net::Channel::Reliable, std::vector<uint8_t>{1}));
}

TEST(Transport, NoticesAPeerThatVanishesWithinItsTimeout) {
    Pair p(1000);
    ASSERT_EQ(p.ServerEvent(Kind::Connected).kind, Kind::Connected);
    // Something must be waiting for an acknowledgement for the loss to show.
    p.server->Send(p.atServer, net::Channel::Reliable, std::vector<uint8_t>{1});
    // Unlike Disconnect above, this carries no reason, so the server must find out by its 1000 ms
    // timeout and report 0. The 5000 ms wait leaves ample room for that.
    p.client->Drop(p.client->ServerPeer());
    auto e = p.ServerEvent(Kind::Disconnected, 5000);
    EXPECT_EQ(e.kind, Kind::Disconnected);
    EXPECT_EQ(e.data, 0u);
    EXPECT_EQ(p.server->ConnectedPeers(), 0u);
}

TEST(Transport, ReadsHostAndPort) {
    // The ports cover both edges: 65535 is the largest 16-bit value, 65536 is one too many. In
    // "host:74x" the leading digits must not be accepted as port 74.
    struct Case {
        const char* text;
        const char* host;
        int port;  // 0: refused
    } cases[] = {
        {"127.0.0.1:7450", "127.0.0.1", 7450},
        {"court.example:1", "court.example", 1},
        {"host:65535", "host", 65535},
        {"host:65536", "", 0},
        {"host:0", "", 0},
        {"host:", "", 0},
        {":7450", "", 0},
        {"host", "", 0},
        {"host:74x", "", 0},
        {"host:-1", "", 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so a message left by an earlier refusal can't satisfy the check.
        std::string error;
        auto hp = net::ParseHostPort(c.text, error);
        if (!c.port) {
            EXPECT_FALSE(hp);
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_TRUE(hp) << error;
        EXPECT_EQ(hp->host, c.host);
        EXPECT_EQ(hp->port, c.port);
    }
}

TEST(WireReader, StopsAtTheEndKeepsTheFirstFailureAndReadsNothingAfter) {
    const std::vector<uint8_t> bytes = {0x34, 0x12, 0xAA};
    net::WireReader r(bytes);
    // The low byte comes first: 0x34 + 0x12 * 256 = 0x1234.
    EXPECT_EQ(r.U16("first"), 0x1234);
    EXPECT_EQ(r.U32("second"), 0u);  // three bytes short of four
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failedField(), "second");
    EXPECT_EQ(r.failure(), "truncated");
    EXPECT_EQ(r.U8("third"), 0);  // the byte is there, but the reader has failed
    EXPECT_EQ(r.failedField(), "second");
    // Still just after the U16: neither the failed read nor the one after it moved the position.
    EXPECT_EQ(r.position(), 2u);
}

}  // namespace
}  // namespace hr::test
