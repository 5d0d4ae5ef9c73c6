// One whole online match at the normal clock between two headless game processes with the
// autopilot on each side, through the real room server on loopback: what each phone sends and
// takes in a second (ENet's headers included), the round trip of a remote call and of an input
// record through the server, and the frames from a push of the stick to the phone's own
// character moving. The server's own count of the wire is printed beside the phones'.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child process whose standard output is read back as lines.
class Child {
public:
    explicit Child(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        fd_ = out[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    // Reads what came; the lines so far.
    const std::vector<std::string>& Lines() {
        char buf[4096];
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) partial_.append(buf, n);
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
        return lines_;
    }
    std::string Find(const std::string& prefix) {
        for (const auto& l : Lines())
            if (l.rfind(prefix, 0) == 0) return l;
        return {};
    }
    bool Exited() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) return false;
        pid_ = -1;
        return true;
    }

private:
    int pid_ = -1;
    int fd_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace

int main() {
    Child server({HR_SERVER_BINARY, "--port", "0", "--stats", "--stats-interval-ms", "1000"});
    std::string listening;
    for (auto until = Clock::now() + std::chrono::seconds(5);
         listening.empty() && Clock::now() < until;) {
        listening = server.Find("hooprumble-server listening on UDP port ");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (listening.empty()) {
        std::fprintf(stderr, "online bench: the server did not start\n");
        return 1;
    }
    std::string address = "127.0.0.1:" + listening.substr(listening.rfind(' ') + 1);
    auto game = [&](const char* seed) {
        return std::vector<std::string>{HR_GAME_BINARY, "--headless", "--autoplay", "--online",
                                        "--server",     address,      "--room",     "bench",
                                        "--seed",       seed};
    };
    std::printf("One online match at the normal clock, two headless games on loopback...\n");
    std::fflush(stdout);
    Child master(game("11"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Child client(game("12"));
    auto until = Clock::now() + std::chrono::minutes(6);
    // Read as it comes: a pipe left full would stop its writer.
    while (Clock::now() < until && !(master.Exited() && client.Exited())) {
        server.Lines();
        master.Lines();
        client.Lines();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::string stats;
    for (const auto& l : server.Lines())
        if (l.rfind("{\"uptime_s\"", 0) == 0) stats = l;
    for (auto* side : {&master, &client}) {
        const char* who = side == &master ? "master client" : "client peer";
        std::printf("%s:\n", who);
        if (side->Find("online result").empty())
            for (const auto& l : side->Lines()) std::printf("  | %s\n", l.c_str());
        for (const char* prefix : {"online result", "digest", "online traffic", "online stick",
                                   "online remote call", "online input answered"}) {
            std::string l = side->Find(prefix);
            if (!l.empty()) std::printf("  %s\n", l.c_str());
        }
    }
    std::printf("server, last count: %s\n", stats.c_str());
    return master.Find("online result").empty() || client.Find("online result").empty();
}
