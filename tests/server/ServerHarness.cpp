/*
 * Starts the real server as a child process and talks to it over loopback with peers living in the
 * test. Two threads read the server's output into stdout lines and stderr text under one mutex,
 * and a condition variable wakes whoever waits for new lines. The peers have no thread of their
 * own: messages reach their inbox only while one of their calls pumps the transport. MakeRoom
 * builds on this to bring two peers into one room with the usual objects spawned.
 */
#include "server/ServerHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace hr::test {

using Clock = std::chrono::steady_clock;
using net::Message;
using net::MsgId;

// Port 0 lets the system pick a free port, so the real one has to be read from the server's first
// line of output. The constructor waits up to 10 s for that line; without it, port_ is left as it
// was.
ServerProcess::ServerProcess(std::vector<std::string> extraArgs) {
    std::vector<std::string> args = {HR_SERVER_BINARY,      "--port", "0", "--stats",
                                     "--stats-interval-ms", "50"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    pid_ = pid;
    // The parent has to give up its write ends, or the readers would never see the end of the
    // output and the joins in the destructor would hang.
    close(out[1]);
    close(err[1]);
    outReader_ = std::thread([this, fd = out[0]] { Read(fd, true); });
    errReader_ = std::thread([this, fd = err[0]] { Read(fd, false); });
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !stdoutLines_.empty(); });
    static constexpr std::string_view kPort = "listening on UDP port ";
    if (stdoutLines_.empty()) return;
    const std::string& line = stdoutLines_.front();
    // For "listening on UDP port 40123" the prefix is 22 characters long, so the conversion starts
    // at the 4 and gives 40123.
    if (size_t at = line.find(kPort); at != std::string::npos)
        port_ = static_cast<uint16_t>(std::atoi(line.c_str() + at + kPort.size()));
}

// The order matters: ending the server closes its pipes, which lets the readers finish. Once they
// are joined, stderr_ can be read without the lock.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) Stop(SIGKILL);
    if (outReader_.joinable()) outReader_.join();
    if (errReader_.joinable()) errReader_.join();
    // The server's own account is what explains a failure.
    if (testing::Test::HasFailure() || std::getenv("HR_SHOW_SERVER_LOG"))
        std::fprintf(stderr, "--- server log ---\n%s--- end of server log ---\n", stderr_.c_str());
}

void ServerProcess::Read(int fd, bool isStdout) {
    std::string partial;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        // Locked only after read() returns, so a quiet server does not block those who want the
        // lines.
        std::lock_guard lock(mutex_);
        if (!isStdout) {
            stderr_.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        partial.append(buf, static_cast<std::size_t>(n));
        // A read can end in the middle of a line: "ab\ncd" stores "ab" and keeps "cd" until its
        // newline arrives.
        for (auto nl = partial.find('\n'); nl != std::string::npos; nl = partial.find('\n')) {
            stdoutLines_.push_back(partial.substr(0, nl));
            partial.erase(0, nl + 1);
        }
        changed_.notify_all();
    }
    close(fd);
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

nlohmann::json ServerProcess::FreshStats() {
    // Two lines later the server has been through at least one whole step after this moment.
    std::unique_lock lock(mutex_);
    std::size_t wanted = stdoutLines_.size() + 2;
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return stdoutLines_.size() >= wanted; });
    // Searches from the newest line back, skipping those that are not JSON objects. After a
    // timeout this may be an older report; malformed JSON gives a discarded value instead of an
    // exception, and no report at all gives null.
    for (auto it = stdoutLines_.rbegin(); it != stdoutLines_.rend(); ++it)
        if (!it->empty() && it->front() == '{') return nlohmann::json::parse(*it, nullptr, false);
    return {};
}

// Returns the exit code of a server that exits by itself. The result is -1 when it was already
// stopped, was ended by a signal, or had to be killed after 5 s. Clearing pid_ keeps a later call
// from signalling a process that has since been given the same id.
int ServerProcess::Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    auto until = Clock::now() + std::chrono::seconds(5);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::Stderr() {
    std::lock_guard lock(mutex_);
    return stderr_;
}

// Waits up to 3 s for the connection or its refusal. The other calls use transport_ without a
// check, so it must have been created.
TestPeer::TestPeer(uint16_t port) {
    std::string error;
    net::TransportOptions options;
    options.peerTimeoutMs = 3000;
    transport_ = net::Transport::Connect("127.0.0.1", port, options, error);
    if (!transport_) return;
    auto until = Clock::now() + std::chrono::seconds(3);
    while (!connected_ && !disconnected_ && Clock::now() < until) Pump(20);
}

void TestPeer::Send(const Message& m) {
    transport_->Send(transport_->ServerPeer(), m);
    transport_->Flush();
}

// Skips the encoding of a Message, so a test can send bytes that form no valid one.
void TestPeer::SendRaw(net::Channel channel, const std::vector<uint8_t>& bytes) {
    transport_->Send(transport_->ServerPeer(), channel, bytes);
    transport_->Flush();
}

void TestPeer::Pump(int waitMs) {
    // Only the first poll waits; the rest take what is already queued.
    for (net::NetEvent e = transport_->Poll(static_cast<uint32_t>(waitMs));
         e.kind != net::NetEvent::Kind::None; e = transport_->Poll(0)) {
        if (e.kind == net::NetEvent::Kind::Connected) connected_ = true;
        if (e.kind == net::NetEvent::Kind::Disconnected) disconnected_ = true;
        if (e.kind != net::NetEvent::Kind::Received) continue;
        Message m;
        // A test peer is as strict as the game: what does not decode is a test failure.
        if (!net::Decode(e.bytes, m).ok()) throw std::runtime_error("undecodable from the server");
        inbox_.push_back(std::move(m));
    }
}

uint16_t TestPeer::Hello() {
    Send(net::Make(MsgId::Hello, {net::kProtocolVersion}));
    auto w = Expect(MsgId::Welcome);
    id = w ? static_cast<uint16_t>(w->Int("peer")) : 0;
    return id;
}

std::optional<Message> TestPeer::Expect(MsgId id, int waitMs) {
    auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // The inbox is searched before the deadline is checked, so a wait of 0 still finds a
        // message received earlier. Messages with other ids stay in place, in order, for later
        // calls.
        for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
            if (it->id != id) continue;
            Message m = std::move(*it);
            inbox_.erase(it);
            return m;
        }
        if (Clock::now() >= until || disconnected_) return std::nullopt;
        Pump(10);
    }
}

std::optional<Message> TestPeer::Next(int waitMs) {
    auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    while (inbox_.empty() && Clock::now() < until && !disconnected_) Pump(10);
    if (inbox_.empty()) return std::nullopt;
    Message m = std::move(inbox_.front());
    inbox_.pop_front();
    return m;
}

std::vector<Message> TestPeer::Drain(int waitMs) {
    // Waits the full time even when messages have arrived; with 0 it does not pump and just
    // empties the inbox.
    auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    while (Clock::now() < until && !disconnected_) Pump(10);
    std::vector<Message> out(inbox_.begin(), inbox_.end());
    inbox_.clear();
    return out;
}

bool TestPeer::WaitDisconnected(int waitMs) {
    auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    while (!disconnected_ && Clock::now() < until) Pump(10);
    return disconnected_;
}

void TestPeer::Vanish() {
    transport_->Drop(transport_->ServerPeer());
}

namespace {

uint16_t SpawnAndWait(TestPeer& by, TestPeer& other, int kind, int inputAuthority, int request) {
    by.Send(net::Make(MsgId::SpawnRequest,
                      {request, kind, inputAuthority, 0.0, 2.0, 0.0, glm::quat(1, 0, 0, 0)}));
    auto mine = by.Expect(MsgId::Spawn);
    auto theirs = other.Expect(MsgId::Spawn);
    // 0 stands for failure: one side saw no spawn, or the requester's spawn answers another
    // request.
    if (!mine || !theirs || mine->Int("request") != request) return 0;
    return static_cast<uint16_t>(mine->Object());
}

}  // namespace

Room MakeRoom(uint16_t port, const std::string& name) {
    Room room;
    room.master = std::make_unique<TestPeer>(port);
    room.client = std::make_unique<TestPeer>(port);
    room.master->Hello();
    room.client->Hello();
    room.master->Send(net::Make(MsgId::JoinRoom, {name}));
    // The master must be in before the client asks to join, so that the roles are settled.
    room.master->Expect(MsgId::PlayerJoined);
    room.client->Send(net::Make(MsgId::JoinRoom, {name}));
    room.client->Expect(MsgId::RoomClosed);
    room.master->Expect(MsgId::RoomClosed);
    room.masterPlayer = SpawnAndWait(*room.master, *room.client, 1, 1, 11);
    room.clientPlayer = SpawnAndWait(*room.client, *room.master, 1, 1, 12);
    room.ball = SpawnAndWait(*room.master, *room.client, 2, 0, 13);
    room.powerUps = SpawnAndWait(*room.master, *room.client, 3, 0, 14);
    // Expect leaves the messages it passes over, so what has piled up during setup is thrown away
    // before the test begins.
    room.master->Drain(0);
    room.client->Drain(0);
    return room;
}

}  // namespace hr::test
