// Whole game processes, headless, meeting through the real server on a free loopback port: the
// way two phones meet, with each side's own view printed and read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/ServerHarness.h"
#include "support/TempDir.h"

extern char** environ;

namespace hr {
namespace {

// Whole-line match where '*' stands for any run of characters (a regex here trips GCC's
// uninitialised-use warning in the sanitizer build).
bool Matches(std::string_view line, std::string_view pattern) {
    size_t star = pattern.find('*');
    if (star == std::string_view::npos) return line == pattern;
    if (line.substr(0, star) != pattern.substr(0, star)) return false;
    for (size_t at = star; at <= line.size(); ++at)
        if (Matches(line.substr(at), pattern.substr(star + 1))) return true;
    return false;
}

using Clock = std::chrono::steady_clock;

// `hooprumble --headless --online` on its own data folder, its output lines read back.
class GameProcess {
public:
    GameProcess(uint16_t port, const std::string& room, int seconds = 40,
                std::vector<std::string> more = {}) {
        std::vector<std::string> args = {HR_GAME_BINARY,
                                         "--headless",
                                         "--online",
                                         "--server",
                                         "127.0.0.1:" + std::to_string(port),
                                         "--data-dir",
                                         data_.Path().string(),
                                         "--online-seconds",
                                         std::to_string(seconds)};
        if (!room.empty()) args.insert(args.end(), {"--room", room});
        args.insert(args.end(), more.begin(), more.end());
        Start(args, false, {});
    }
    // The game in a window on `display`, its log lines read back as well.
    GameProcess(const std::string& display, std::vector<std::string> args) {
        args.insert(args.begin(), {HR_GAME_BINARY, "--data-dir", data_.Path().string()});
        Start(args, true, {"DISPLAY=" + display});
    }

    void Start(std::vector<std::string>& args, bool withLog, std::vector<std::string> env) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 8) != "DISPLAY=") env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (withLog)
            posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid;
        if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start " + args[0]);
        posix_spawn_file_actions_destroy(&actions);
        pid_ = pid;
        close(out[1]);
        reader_ = std::thread([this, fd = out[0]] { Read(fd); });
    }
    ~GameProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
    }

    // The first line matching `pattern` that came or comes within the time; empty if none.
    std::string WaitLine(const std::string& pattern, int seconds = 20) {
        std::unique_lock lock(mutex_);
        std::string found;
        changed_.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (const auto& l : lines_)
                if (Matches(l, pattern)) {
                    found = l;
                    return true;
                }
            return closed_;
        });
        return found;
    }
    bool Saw(const std::string& pattern) {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_)
            if (Matches(l, pattern)) return true;
        return false;
    }
    std::string Output() {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& l : lines_) all += l + "\n";
        return all;
    }
    // Gone without a word, as a phone whose battery dies.
    void Vanish() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // The exit code, waiting at most `seconds`; -1 when it is still running.
    int Wait(int seconds) {
        auto until = Clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > until) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    void Read(int fd) {
        std::string partial;
        char buf[512];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
            partial.append(buf, static_cast<size_t>(n));
            std::lock_guard lock(mutex_);
            for (size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
                lines_.push_back(partial.substr(0, nl));
                partial.erase(0, nl + 1);
            }
            changed_.notify_all();
        }
        close(fd);
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    test::TempDir data_;
    int pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool closed_ = false;
};

TEST(OnlineProcesses, TwoGamesMeetTheFirstIsMasterAndAThirdCannotJoin) {
    struct Case {
        const char* room;  // empty: a quick match
    } cases[] = {{""}, {"friends"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.room ? c.room : "quick match");
        test::ServerProcess server;
        ASSERT_NE(server.port(), 0);
        GameProcess first(server.port(), c.room);
        ASSERT_NE(first.WaitLine("online room * master 1"), "") << first.Output();
        GameProcess second(server.port(), c.room);
        ASSERT_NE(second.WaitLine("online room * master 0"), "") << second.Output();
        EXPECT_NE(first.WaitLine("online scene LevelNetwork master 1"), "") << first.Output();
        EXPECT_NE(second.WaitLine("online scene LevelNetwork master 0"), "") << second.Output();

        // The room is closed: a named room refuses the third, a quick one gives it a room of
        // its own where it waits as master.
        GameProcess third(server.port(), c.room, 10);
        if (*c.room) {
            EXPECT_NE(third.WaitLine("online connect failed * room_full"), "") << third.Output();
        } else {
            EXPECT_NE(third.WaitLine("online room * master 1"), "") << third.Output();
        }
        EXPECT_FALSE(third.Saw("online joined * players 2"));
        EXPECT_FALSE(first.Saw("online joined * players 3*"));
        EXPECT_FALSE(first.Saw("online shutdown*"));
    }
}

TEST(OnlineProcesses, AGameThatVanishesEndsTheRoomOnTheOtherSide) {
    test::ServerProcess server;
    ASSERT_NE(server.port(), 0);
    GameProcess master(server.port(), "");
    ASSERT_NE(master.WaitLine("online room * master 1"), "") << master.Output();
    GameProcess client(server.port(), "");
    ASSERT_NE(client.WaitLine("online scene LevelNetwork master 0"), "") << client.Output();
    ASSERT_NE(master.WaitLine("online scene LevelNetwork master 1"), "") << master.Output();

    auto gone = Clock::now();
    client.Vanish();
    // The server's peer time-out is 5 s; the room must end well inside the 8 s a player waits.
    EXPECT_NE(master.WaitLine("online shutdown*", 8), "") << master.Output();
    EXPECT_NE(master.WaitLine("online left *", 2), "") << master.Output();
    auto noticed = Clock::now() - gone;
    EXPECT_LT(noticed, std::chrono::seconds(8));
    std::printf("the room ended %.1f s after the client vanished\n",
                std::chrono::duration<double>(noticed).count());
    EXPECT_EQ(master.Wait(5), 0) << master.Output();
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// One side's end of an online match, as its process printed it.
struct Outcome {
    std::string result;  // "win", "loss", "draw" or "forfeit win"
    int own = -1, other = -1;
    std::string digest;
};

Outcome ReadOutcome(GameProcess& p, int seconds) {
    Outcome o;
    std::string line = p.WaitLine("online result *", seconds);
    if (line.empty()) return o;
    // "online result <result> <own> : <other>"
    std::string rest = line.substr(std::string("online result ").size());
    size_t colon = rest.rfind(" : ");
    size_t space = colon == std::string::npos ? std::string::npos : rest.rfind(' ', colon - 1);
    if (space == std::string::npos) return o;
    o.result = rest.substr(0, space);
    o.own = std::stoi(rest.substr(space + 1, colon - space - 1));
    o.other = std::stoi(rest.substr(colon + 3));
    std::string d = p.WaitLine("digest *", 5);
    if (d.size() > 7) o.digest = d.substr(7);
    return o;
}

std::vector<std::string> Autoplay(int seed, int matchSeconds) {
    std::vector<std::string> args = {"--autoplay", "--seed", std::to_string(seed)};
    if (matchSeconds > 0)
        args.insert(args.end(), {"--match-seconds", std::to_string(matchSeconds)});
    return args;
}

std::string Mirror(const std::string& result) {
    if (result == "win") return "loss";
    if (result == "loss") return "win";
    return result;
}

TEST(OnlineMatch, BothSidesPlayOneMatchAndAgreeOnItsResultScoreAndActions) {
    struct Case {
        const char* room;  // empty: a quick match
        int seedMaster, seedClient;
    } cases[] = {{"court", 3, 4}, {"", 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.room ? c.room : "quick match");
        test::ServerProcess server;
        ASSERT_NE(server.port(), 0);
        // The master client's clock is the match's: the other side learns it in the room.
        GameProcess master(server.port(), c.room, 120, Autoplay(c.seedMaster, 15));
        ASSERT_NE(master.WaitLine("online room * master 1"), "") << master.Output();
        GameProcess client(server.port(), c.room, 120, Autoplay(c.seedClient, 0));
        EXPECT_NE(client.WaitLine("online match started, 15 s", 30), "") << client.Output();
        Outcome m = ReadOutcome(master, 100), k = ReadOutcome(client, 20);
        ASSERT_FALSE(m.result.empty()) << master.Output();
        ASSERT_FALSE(k.result.empty()) << client.Output();
        EXPECT_NE(m.result, "forfeit win");
        EXPECT_EQ(k.result, Mirror(m.result));
        EXPECT_EQ(k.own, m.other);
        EXPECT_EQ(k.other, m.own);
        EXPECT_EQ(m.digest.size(), 16u);
        EXPECT_EQ(k.digest, m.digest) << master.Output() << client.Output();
        // The client's own character runs with the stick in the frame it is pushed, and its
        // corrections never show as a jump (a frame's run with the stick is some 8 cm).
        EXPECT_NE(client.WaitLine("online stick to own character 0 frames at the median*", 5), "")
            << client.Output();
        std::string step = client.WaitLine("online own character's longest step in a frame *", 5);
        ASSERT_NE(step, "") << client.Output();
        EXPECT_LT(std::stof(step.substr(step.rfind("frame ") + 6)), 0.25f) << step;
        EXPECT_EQ(master.Wait(10), 0);
        EXPECT_EQ(client.Wait(10), 0);
    }
}

TEST(OnlineMatch, ASideKilledMidMatchLeavesTheOtherAWinByForfeit) {
    struct Case {
        bool killMaster;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killMaster ? "the master client killed" : "the client peer killed");
        test::ServerProcess server;
        ASSERT_NE(server.port(), 0);
        GameProcess master(server.port(), "", 120, Autoplay(7, 60));
        ASSERT_NE(master.WaitLine("online room * master 1"), "") << master.Output();
        GameProcess client(server.port(), "", 120, Autoplay(8, 0));
        ASSERT_NE(master.WaitLine("online match started*", 30), "") << master.Output();
        ASSERT_NE(client.WaitLine("online match started*", 30), "") << client.Output();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        GameProcess& killed = c.killMaster ? master : client;
        GameProcess& left = c.killMaster ? client : master;
        auto gone = Clock::now();
        killed.Vanish();
        Outcome o = ReadOutcome(left, 10);
        auto noticed = Clock::now() - gone;
        EXPECT_EQ(o.result, "forfeit win") << left.Output();
        // Less the second and a half the headless run waits after the whistle.
        EXPECT_LT(noticed, std::chrono::milliseconds(9500)) << left.Output();
        std::printf("the side left won by forfeit %.1f s after the other vanished\n",
                    std::chrono::duration<double>(noticed).count());
        EXPECT_EQ(left.Wait(10), 0) << left.Output();
    }
}

TEST(OnlineMatch, BothSidesThatLoseTheServerMidMatchSaySoAndStop) {
    test::ServerProcess server;
    ASSERT_NE(server.port(), 0);
    GameProcess master(server.port(), "", 120, Autoplay(9, 60));
    ASSERT_NE(master.WaitLine("online room * master 1"), "") << master.Output();
    GameProcess client(server.port(), "", 120, Autoplay(10, 0));
    ASSERT_NE(master.WaitLine("online match started*", 30), "") << master.Output();
    ASSERT_NE(client.WaitLine("online match started*", 30), "") << client.Output();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    server.Stop(SIGKILL);
    // Neither side takes the other's silence for its leaving: no forfeit, the match is lost.
    for (GameProcess* side : {&master, &client}) {
        EXPECT_NE(side->WaitLine("online match lost its room", 10), "") << side->Output();
        EXPECT_FALSE(side->Saw("online result*")) << side->Output();
        EXPECT_EQ(side->Wait(5), 1);
    }
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// A virtual X display of its own for the test's windows: Xvfb picks a free number and says it.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fd[2];
        if (pipe(fd) != 0) return;
        std::string fdText = std::to_string(fd[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",   fdText,      "-screen",
                                         "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fd[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        bool started = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fd[1]);
        if (started) {
            pid_ = pid;
            // The number comes once the server listens; nothing in 10 s and it never will.
            std::string number;
            auto until = Clock::now() + std::chrono::seconds(10);
            fcntl(fd[0], F_SETFL, O_NONBLOCK);
            char c;
            while (Clock::now() < until) {
                ssize_t n = read(fd[0], &c, 1);
                if (n == 1 && c == '\n') break;
                if (n == 1) number += c;
                if (n == 0) break;
                if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!number.empty()) name_ = ":" + number;
        }
        close(fd[0]);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    int pid_ = -1;
    std::string name_;
};

// Two players in two windows each press their own way into a quick match, some time apart:
// the meeting as a window runs it (loading, drawing, its frame pacing), not only headless.
TEST(OnlineWindows, TwoWindowsMeetFromTheHubAtAnyGap) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "no Xvfb: make test installs it (package xvfb)";
    struct Case {
        const char* what;
        std::vector<std::string> first, second;
    } cases[] = {
        {"the random-match button, the second a second later",
         {"--at", "1:tap:PracticeLetsMatchUI", "--at", "2:tap:MultiplayerRandomMatch"},
         {"--at", "1:tap:PracticeLetsMatchUI", "--at", "3:tap:MultiplayerRandomMatch"}},
        {"the random-match button at the same moment",
         {"--at", "1:tap:PracticeLetsMatchUI", "--at", "2:tap:MultiplayerRandomMatch"},
         {"--at", "1:tap:PracticeLetsMatchUI", "--at", "2:tap:MultiplayerRandomMatch"}},
        {"key C, the first pressing twice, the second 4 s later",
         {"--at", "1:key:C", "--at", "2.5:key:C"},
         {"--at", "5:key:C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ServerProcess server;
        ASSERT_NE(server.port(), 0);
        auto window = [&](std::vector<std::string> presses) {
            // Small windows: the same path to draw, less of it to draw on a test machine.
            std::vector<std::string> args = {
                "--server", "127.0.0.1:" + std::to_string(server.port()), "--size", "216x384"};
            args.insert(args.end(), presses.begin(), presses.end());
            return args;
        };
        GameProcess first(display.Name(), window(c.first));
        GameProcess second(display.Name(), window(c.second));
        // Pressed at one moment, either may open the room and be its master.
        std::string a = first.WaitLine("online match ready, *", 60);
        std::string b = second.WaitLine("online match ready, *", 30);
        EXPECT_NE(a, "") << first.Output();
        EXPECT_NE(b, "") << second.Output();
        EXPECT_NE(a, b) << "one master client and one client peer";
        EXPECT_FALSE(first.Saw("*taken as gone*"));
        EXPECT_FALSE(second.Saw("*taken as gone*"));
    }
}

}  // namespace
}  // namespace hr
