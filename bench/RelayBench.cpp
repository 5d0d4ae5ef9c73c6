// The room server relaying N rooms of two bot peers (the client's input and the master's
// snapshot every 20 ms tick) against a bare ENet echo server carrying the same packets, both on
// loopback in one run: one-way forwarding latency and the server's CPU per room.
#include <enet/enet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/Transport.h"

// Handed to posix_spawn so the server inherits this process's environment.
extern char** environ;

namespace net = hr::platform::net;
using Clock = std::chrono::steady_clock;
using net::Message;
using net::MsgId;

namespace {

constexpr int kTicks = 250;  // 5 s of play per run
constexpr auto kTick = std::chrono::milliseconds(20);
constexpr int kRoomCounts[] = {1, 8, 32};

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Nanoseconds the process has run on a CPU.
double CpuNs(int pid) {
    // The first number in schedstat is the time spent on a CPU, and the rest of the line is left
    // unread. If the file cannot be opened the result stays 0.
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns;
}

// Picks an existing sample, rounding the rank down without interpolating: for 100 values and p =
// 0.99 the rank is 98.01, so v[98] is returned. No samples give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// The baseline: every packet straight back to its sender on its channel, nothing checked.
[[noreturn]] void RunEcho(int portPipe) {
    enet_initialize();
    // Port 0 lets the system choose a free port, which is why the bound address is read back from
    // the socket below.
    ENetAddress address{ENET_HOST_ANY, 0};
    // Room for 256 peers on two channels, with no bandwidth limit. The largest run connects 64
    // bots.
    ENetHost* host = enet_host_create(&address, 256, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    uint16_t port = bound.port;
    // The parent blocks on the pipe until these two bytes arrive, and by then the socket is bound.
    // _exit leaves without running the exit handlers inherited through fork.
    if (write(portPipe, &port, sizeof port) != sizeof port) _exit(1);
    close(portPipe);
    for (;;) {
        ENetEvent e;
        if (enet_host_service(host, &e, 20) <= 0) continue;
        // Drains the events already queued before flushing once, so replies to packets that came
        // together leave together.
        do {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // The reply is a new packet that is handed to ENet, while the received one belongs
                // to this loop and is destroyed here. The reliable flag is carried over, so both
                // directions use the same kind of delivery.
                ENetPacket* back = enet_packet_create(e.packet->data, e.packet->dataLength,
                                                      e.packet->flags & ENET_PACKET_FLAG_RELIABLE);
                enet_peer_send(e.peer, e.channelID, back);
                enet_packet_destroy(e.packet);
            }
        } while (enet_host_check_events(host, &e) > 0);
        enet_host_flush(host);
    }
}

// A port of 0 means the process did not come up, which main checks; a pid of -1 means there is
// nothing to stop.
struct Child {
    int pid = -1;
    uint16_t port = 0;
};

Child StartEcho() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    int pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunEcho(fds[1]);
    }
    // Once the parent drops its write end, a child that dies early ends the read at once instead
    // of leaving it blocked, and the port becomes 0.
    close(fds[1]);
    Child c{pid, 0};
    if (read(fds[0], &c.port, sizeof c.port) != sizeof c.port) c.port = 0;
    close(fds[0]);
    return c;
}

Child StartServer() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::vector<std::string> args = {HR_SERVER_BINARY, "--port", "0", "--max-rooms", "100"};
    std::vector<char*> argv;
    // These pointers refer to the strings in args, so args must stay unchanged until the spawn has
    // returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) return {};
    // As with the echo server, closing this end lets the read loop finish if the server exits
    // without printing a line.
    close(fds[1]);
    Child c{pid, 0};
    std::string line;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') line += ch;
    // The port is whatever follows the last space of the first line: a line ending in "port 40123"
    // gives 40123.
    if (auto at = line.rfind(' '); at != std::string::npos)
        c.port = static_cast<uint16_t>(std::stoi(line.substr(at + 1)));
    close(fds[0]);  // the server's later lines are not needed (no --stats)
    return c;
}

// Waits for the process after the signal so no zombie remains, then resets pid, which makes a
// second call do nothing.
void Stop(Child& c) {
    if (c.pid <= 0) return;
    kill(c.pid, SIGTERM);
    int status;
    waitpid(c.pid, &status, 0);
    c.pid = -1;
}

struct Bot {
    std::unique_ptr<net::Transport> link;
    std::vector<Message> inbox;
    bool connected = false;

    // The flush pushes the disconnect out before the link is destroyed. A bot whose connection
    // attempt gave no link has nothing to close.
    ~Bot() {
        if (!link) return;
        link->Disconnect(link->ServerPeer());
        link->Flush();
    }
    // Handles events until none is left. Packets that fail to decode are dropped, and the rest
    // wait in the inbox for Wait or Drive to take them.
    void Pump() {
        for (auto e = link->Poll(0); e.kind != net::NetEvent::Kind::None; e = link->Poll(0)) {
            if (e.kind == net::NetEvent::Kind::Connected) connected = true;
            Message m;
            if (e.kind == net::NetEvent::Kind::Received && net::Decode(e.bytes, m).ok())
                inbox.push_back(std::move(m));
        }
    }
    // Returns the oldest message with this id and leaves the others in the inbox, so a reply that
    // arrives early is still there for a later call. Gives up after 5 s with nullopt.
    std::optional<Message> Wait(MsgId id) {
        auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            Pump();
            for (auto it = inbox.begin(); it != inbox.end(); ++it)
                if (it->id == id) {
                    // Copied before the erase, which invalidates the iterator.
                    Message m = *it;
                    inbox.erase(it);
                    return m;
                }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::nullopt;
    }
    void Send(const Message& m) { link->Send(link->ServerPeer(), m); }
};

std::unique_ptr<Bot> Connect(uint16_t port) {
    auto bot = std::make_unique<Bot>();
    std::string error;
    bot->link = net::Transport::Connect("127.0.0.1", port, {}, error);
    auto until = Clock::now() + std::chrono::seconds(5);
    while (bot->link && !bot->connected && Clock::now() < until) bot->Pump();
    return bot->connected ? std::move(bot) : nullptr;
}

// The tick doubles as the packet's identity: Drive reads it back on arrival to find when that
// packet was sent.
Message InputOf(uint32_t tick, uint16_t object) {
    return net::Make(MsgId::Input, {static_cast<double>(tick), object, 0, 0.7f, -0.3f});
}

Message SnapshotOf(uint32_t tick, uint16_t a, uint16_t b, uint16_t ball) {
    std::vector<net::TransformEntry> e = {{a, true, {1.2f, 0, -3.4f}, glm::quat(1, 0, 0, 0)},
                                          {b, true, {-2.f, 0, 4.f}, glm::quat(1, 0, 0, 0)},
                                          {ball, false, {0, 2.5f, 1.f}, glm::quat(1, 0, 0, 0)}};
    return net::Make(MsgId::Snapshot, {static_cast<double>(tick), 0, e});
}

// One latency is stored per packet that arrived, so comparing their number with `sent` gives the
// loss. An empty list tells main that the run failed.
struct Figures {
    std::vector<double> latencyUs;
    double serverCpuNs = 0;
    std::size_t sent = 0;
};

// One room's pair, ready to play: the master's player, the client's and the ball.
struct Pair {
    std::unique_ptr<Bot> master, client;
    uint16_t masterPlayer = 0, clientPlayer = 0, ball = 0;
};

// The joiner also hears of the objects spawned before it came: its own is the one with its tag.
uint16_t Spawn(Bot& by, int kind, int inputAuthority) {
    constexpr int kTag = 77;
    by.Send(net::Make(MsgId::SpawnRequest,
                      {kTag, kind, inputAuthority, 0.0, 0.0, 0.0, glm::quat(1, 0, 0, 0)}));
    // Spawns with another tag are skipped. If the right one does not come, Wait times out and 0 is
    // returned, which SetUp treats as failure.
    for (auto s = by.Wait(MsgId::Spawn); s; s = by.Wait(MsgId::Spawn))
        if (s->Int("request") == kTag) return s->Object();
    return 0;
}

bool SetUp(Pair& p, uint16_t port, int rooms, int index) {
    p.master = Connect(port);
    p.client = Connect(port);
    if (!p.master || !p.client) return false;
    // The master finishes its handshake and joins before the client says hello, so it is first in
    // the room.
    for (Bot* b : {p.master.get(), p.client.get()}) {
        b->Send(net::Make(MsgId::Hello, {net::kProtocolVersion}));
        if (!b->Wait(MsgId::Welcome)) return false;
        // The name holds both the room count and the index, such as "bench 8-3", so rooms of
        // different runs do not collide.
        b->Send(net::Make(MsgId::JoinRoom,
                          {"bench " + std::to_string(rooms) + "-" + std::to_string(index)}));
        if (!b->Wait(MsgId::RoomJoined)) return false;
    }
    p.masterPlayer = Spawn(*p.master, 1, 1);
    p.clientPlayer = Spawn(*p.client, 1, 1);
    p.ball = Spawn(*p.master, 2, 0);
    p.master->inbox.clear();
    p.client->inbox.clear();
    return p.masterPlayer && p.clientPlayer && p.ball;
}

// One direction of traffic: what `from` sends every tick and `to` receives.
struct Lane {
    Bot* from = nullptr;
    Bot* to = nullptr;
    std::function<Message(uint32_t)> make;
    std::vector<Clock::time_point> sent = std::vector<Clock::time_point>(kTicks);
};

// Plays the ticks on a few threads, each with its share of the lanes, so that the bots' own
// polling does not stand in the latency that is measured.
Figures Drive(std::vector<Lane>& lanes, int pid) {
    // With four threads, lanes 0 and 1 go to thread 0, lanes 2 and 3 to thread 1, and lanes 8 and
    // 9 to thread 0 again.
    constexpr std::size_t kThreads = 4;
    std::vector<Figures> parts(kThreads);
    // Read after the bots have connected, so the server's set-up work is not counted.
    double cpu0 = CpuNs(pid);
    // A start slightly in the future gives the threads time to come up and begin on the same tick.
    auto start = Clock::now() + std::chrono::milliseconds(20);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<Lane*> mine;
            // Finds the lane that feeds a bot, and with it the send times to compare an arrival
            // with.
            std::unordered_map<Bot*, Lane*> byReceiver;
            // Lanes come in pairs that share bots; a pair stays on one thread.
            for (std::size_t i = 0; i < lanes.size(); ++i)
                if ((i / 2) % kThreads == t) {
                    mine.push_back(&lanes[i]);
                    byReceiver[lanes[i].to] = &lanes[i];
                }
            // Each thread writes to its own element, so no lock is needed; the parts are merged
            // after the join.
            Figures& f = parts[t];
            auto next = start;
            // The ten extra ticks send nothing and give late packets another 200 ms to arrive
            // before they count as lost.
            for (int tick = 0; tick < kTicks + 10; ++tick) {
                while (Clock::now() < next) std::this_thread::yield();
                for (Lane* l : mine) {
                    if (tick >= kTicks) break;
                    // Stamped before the message is built, so the latency includes encoding and
                    // sending on the bot's side.
                    l->sent[static_cast<std::size_t>(tick)] = Clock::now();
                    l->from->Send(l->make(static_cast<uint32_t>(tick)));
                    l->from->link->Flush();
                    ++f.sent;
                }
                // Advances from the planned time, not from now, so a late tick does not shift the
                // ones after it.
                next += kTick;
                while (Clock::now() < next) {
                    for (auto [bot, lane] : byReceiver) {
                        bot->Pump();
                        // One time serves all messages drained by this pump, so a latency also
                        // includes the wait for the sweep that picked the packet up.
                        auto now = Clock::now();
                        for (const auto& m : bot->inbox) {
                            if (m.id != MsgId::Input && m.id != MsgId::Snapshot) continue;
                            auto at = static_cast<std::size_t>(m.Int("tick"));
                            if (at < lane->sent.size())
                                f.latencyUs.push_back(Micros(now - lane->sent[at]));
                        }
                        bot->inbox.clear();
                    }
                    // A short rest between sweeps keeps four spinning threads off a shared box.
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    Figures all;
    for (auto& p : parts) {
        all.latencyUs.insert(all.latencyUs.end(), p.latencyUs.begin(), p.latencyUs.end());
        all.sent += p.sent;
    }
    all.serverCpuNs = CpuNs(pid) - cpu0;
    return all;
}

Figures RunRelay(uint16_t port, int pid, int rooms) {
    // Sized up front and not resized afterwards: the lanes keep pointers to the bots, and their
    // lambdas hold references to the pairs, until Drive returns.
    std::vector<Pair> pairs(static_cast<std::size_t>(rooms));
    std::vector<Lane> lanes;
    for (int i = 0; i < rooms; ++i) {
        Pair& p = pairs[static_cast<std::size_t>(i)];
        if (!SetUp(p, port, rooms, i)) {
            std::fprintf(stderr, "relay bench: room %d could not be set up\n", i);
            return {};
        }
        // The two lanes of a room are added next to each other because Drive assigns threads by i
        // / 2. Both bots of a room are thereby used by a single thread.
        lanes.push_back({p.client.get(), p.master.get(),
                         [&p](uint32_t t) { return InputOf(t, p.clientPlayer); }});
        lanes.push_back({p.master.get(), p.client.get(), [&p](uint32_t t) {
                             return SnapshotOf(t, p.masterPlayer, p.clientPlayer, p.ball);
                         }});
    }
    return Drive(lanes, pid);
}

// Each bot is its own receiver here. Two bots per room, one sending inputs and one snapshots,
// match the relay's load: 32 rooms make 64 lanes and 16000 packets in either case.
Figures RunEchoLoad(uint16_t port, int pid, int rooms) {
    std::vector<std::unique_ptr<Bot>> bots;
    std::vector<Lane> lanes;
    for (int i = 0; i < rooms * 2; ++i) {
        auto b = Connect(port);
        if (!b) return {};
        // The raw pointer stays valid after the move, since moving a unique_ptr does not move the
        // bot itself.
        Bot* bot = b.get();
        bots.push_back(std::move(b));
        if (i % 2)
            lanes.push_back({bot, bot, [](uint32_t t) { return InputOf(t, 2); }});
        else
            lanes.push_back({bot, bot, [](uint32_t t) { return SnapshotOf(t, 1, 2, 3); }});
    }
    return Drive(lanes, pid);
}

}  // namespace

int main() {
    enet_initialize();
    Child echo = StartEcho();
    Child server = StartServer();
    if (!echo.port || !server.port) {
        std::fprintf(stderr, "relay bench: could not start the servers\n");
        Stop(echo);
        Stop(server);
        return 1;
    }
    const double seconds = kTicks * 0.02;
    std::printf(
        "relay bench: %d ticks of 20 ms; per room the client's input and the master's "
        "snapshot every tick; loopback\n",
        kTicks);
    std::printf("%5s | %8s %8s %8s | %8s %8s %8s | %12s %12s | %7s %7s\n", "rooms", "relay p50",
                "p99", "lost %", "echo p50", "p99", "lost %", "server CPU", "echo CPU", "p50 x",
                "CPU x");
    std::printf("%5s | %8s %8s %8s | %8s %8s %8s | %12s %12s | %7s %7s\n", "", "us", "us", "", "us",
                "us", "", "%/room", "%/room", "", "");
    int status = 0;
    for (int rooms : kRoomCounts) {
        // The two loads run one after the other, so they do not compete for the machine.
        Figures relay = RunRelay(server.port, server.pid, rooms);
        Figures base = RunEchoLoad(echo.port, echo.pid, rooms);
        if (relay.latencyUs.empty() || base.latencyUs.empty()) {
            status = 1;
            break;
        }
        auto lost = [](const Figures& f) {
            // With 16000 packets sent and 15992 received, this gives 0.05 %.
            return 100.0 *
                   (1.0 - static_cast<double>(f.latencyUs.size()) / static_cast<double>(f.sent));
        };
        // Share of one core per room: 1e8 ns over 5 s is 2 %, and with 8 rooms 0.25 % each.
        double relayCpu = relay.serverCpuNs / (seconds * 1e9) * 100 / rooms;
        double echoCpu = base.serverCpuNs / (seconds * 1e9) * 100 / rooms;
        double p50 = Percentile(relay.latencyUs, 0.5), e50 = Percentile(base.latencyUs, 0.5);
        std::printf("%5d | %8.0f %8.0f %8.2f | %8.0f %8.0f %8.2f | %12.3f %12.3f | %7.2f %7.2f\n",
                    rooms, p50, Percentile(relay.latencyUs, 0.99), lost(relay), e50,
                    Percentile(base.latencyUs, 0.99), lost(base), relayCpu, echoCpu,
                    e50 > 0 ? p50 / e50 : 0, echoCpu > 0 ? relayCpu / echoCpu : 0);
        std::fflush(stdout);
    }
    // Reached after a failed run too, since the loop breaks instead of returning, so both child
    // processes are ended.
    Stop(server);
    Stop(echo);
    return status;
}
