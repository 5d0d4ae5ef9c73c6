#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/Transport.h"

namespace hr::test {

namespace net = platform::net;

// The real hooprumble-server as a child process on a free loopback port, its output read back.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {});
    ~ServerProcess();

    uint16_t port() const { return port_; }
    bool running() const { return pid_ > 0; }
    // A stats line written after everything sent before this call was handled.
    nlohmann::json FreshStats();
    // Counter under "refused" or "dropped" in a fresh stats line.
    uint64_t Refused(const std::string& reason) { return FreshStats()["refused"][reason]; }
    // Sends the signal and waits (bounded) for the exit; the exit code, or -1.
    int Stop(int signal);
    std::string Stderr();

private:
    void Read(int fd, bool isStdout);

    int pid_ = -1;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> stdoutLines_;
    std::string stderr_;
    std::thread outReader_, errReader_;
};

// A protocol-level peer: what a game's runner would send, one message at a time.
class TestPeer {
public:
    explicit TestPeer(uint16_t port);

    bool connected() const { return connected_; }
    bool disconnected() const { return disconnected_; }
    void Send(const net::Message& m);
    void SendRaw(net::Channel channel, const std::vector<uint8_t>& bytes);
    // Hello and Welcome; the peer id the server gave.
    uint16_t Hello();
    // The next message of that kind (others stay queued); nullopt after the wait.
    std::optional<net::Message> Expect(net::MsgId id, int waitMs = 3000);
    // The very next message, whatever it is.
    std::optional<net::Message> Next(int waitMs = 3000);
    // Everything that arrives in the next waitMs.
    std::vector<net::Message> Drain(int waitMs);
    bool WaitDisconnected(int waitMs);
    // Disappears without a word, as a phone that loses its network does.
    void Vanish();

    uint16_t id = 0;

private:
    void Pump(int waitMs);

    std::unique_ptr<net::Transport> transport_;
    std::deque<net::Message> inbox_;
    bool connected_ = false;
    bool disconnected_ = false;
};

// Two peers in one room: `master` opened it, `client` joined. Each has spawned its player;
// the master also the ball and the power-ups.
struct Room {
    std::unique_ptr<TestPeer> master, client;
    uint16_t masterPlayer = 0, clientPlayer = 0, ball = 0, powerUps = 0;
};
Room MakeRoom(uint16_t port, const std::string& name);

}  // namespace hr::test
