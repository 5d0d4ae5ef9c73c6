#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hr::app {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // run until quit when negative
    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;
    bool offline = false;
    bool validateAssets = false;
    std::filesystem::path assetsDir;
    std::string scene;                 // empty: the splash
    std::filesystem::path screenshot;  // render off screen into this PNG and exit
    int width = 540, height = 960;     // of the window or the screenshot
    bool autoplay = false;             // the computer steers the player side too
    int matches = 1;
    bool playoffs = false;  // with autoplay: one playoffs run instead of single matches
    int skill = 50;         // of the autopilot, 0..100
    bool json = false;
    // Buttons to press by handler name, in order, towards the end of a screenshot's frames.
    std::vector<std::string> clicks;
    // In a window: what a player's fingers do, "SECONDS:key:NAME" or "SECONDS:tap:HANDLER",
    // seconds of the wall clock from the first frame of the practice court.
    std::vector<std::string> at;
    bool capture = false;  // the recording buttons on every scene
    std::string server;    // HOST:PORT of the room server; empty: the stored setting
    bool online = false;   // headless: meet another peer in a room and report how it went
    std::string room;      // with --online: the named room; empty: a quick match
    float onlineSeconds = 60.f;
    bool onlineSecondsGiven = false;
    int matchSeconds = 0;  // with --online: the match's length for both sides; 0 the game's own
};

// Parses the command line. Returns an exit code when the program should stop now (--help or
// a bad option), after printing what it has to say.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out);

// A seed as given: decimal digits only, 0 to 2^64-1; nothing for anything else.
std::optional<uint64_t> ParseSeed(const std::string& text);

// $XDG_DATA_HOME/hooprumble, or ~/.local/share/hooprumble.
std::filesystem::path DefaultDataDir();

}  // namespace hr::app
