// hooprumble-server: the room server two phones meet through.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "server/RoomServer.h"

namespace {

// A volatile sig_atomic_t is a type the language lets a signal handler write, so the handler only
// sets this flag and the main loop does the stopping.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    hr::server::ServerOptions options;
    bool stats = false;
    uint32_t statsIntervalMs = 1000;
    CLI::App app{"Hoop Rumble room server: rooms of two in the lobby \"HoopRumble\""};
    app.add_option("--port", options.port,
                   "UDP port to listen on; 0 takes a free one and prints it")
        ->check(CLI::Range(0, 65535));
    app.add_option("--max-rooms", options.maxRooms, "rooms held at once")
        ->check(CLI::Range(1, 2000));
    app.add_flag("--stats", stats, "print one JSON line of counters a second");
    app.add_option("--max-peers", options.maxPeers, "connections held at once (0: from the rooms)")
        ->check(CLI::Range(0, 4000));
    app.add_option("--peer-timeout-ms", options.peerTimeoutMs, "a silent peer is given up after")
        ->check(CLI::Range(500, 60000));
    app.add_option("--hello-timeout-ms", options.helloTimeoutMs, "time a new peer has to say hello")
        ->check(CLI::Range(100, 60000));
    app.add_option("--rate-messages", options.rateMessages, "messages a second per peer")
        ->check(CLI::Range(1.0, 100000.0));
    app.add_option("--rate-bytes", options.rateBytes, "bytes a second per peer")
        ->check(CLI::Range(256.0, 10000000.0));
    app.add_option("--stats-interval-ms", statsIntervalMs, "time between stats lines")
        ->check(CLI::Range(50, 60000));
    // Returns from main on a bad argument or a help request, so the code below sees only values
    // within the ranges above.
    CLI11_PARSE(app, argc, argv);

    // Installed before Start: a signal during start-up sets gStop, and the loop is then skipped in
    // favour of Stop.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    hr::server::RoomServer server;
    std::string error;
    if (!server.Start(options, error)) {
        std::fprintf(stderr, "hooprumble-server: %s\n", error.c_str());
        return 1;
    }
    // Port() gives the port really bound, which differs from the option when that is 0. The flush
    // lets a program reading through a pipe see it at once.
    std::printf("hooprumble-server listening on UDP port %u\n", server.Port());
    std::fflush(stdout);

    auto nextStats = hr::server::RoomServer::Clock::now();
    while (!gStop) {
        // The 20 ms bound keeps the signal flag and stats clock checked without traffic.
        server.Step(20);
        if (stats && hr::server::RoomServer::Clock::now() >= nextStats) {
            // Counted from the planned time, not from now, so one late line does not shift the
            // rest.
            nextStats += std::chrono::milliseconds(statsIntervalMs);
            std::printf("%s\n", server.StatsJson().c_str());
            std::fflush(stdout);
        }
    }
    server.Stop();
    // Stop has emptied rooms and peers, but the totals remain for this last line.
    if (stats) std::printf("%s\n", server.StatsJson().c_str());
    std::fprintf(stderr, "hooprumble-server: stopped\n");
    return 0;
}
