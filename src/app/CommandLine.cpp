/*
 * Fills an AppOptions from argv. CLI11 writes straight into the fields of the options it can check
 * by itself; the seed, folders, picture and size go through local strings, which are checked or
 * converted once the whole line has been parsed. Every failure prints its reason and returns an
 * exit code, and an empty result means the program may go on. The data folder is settled last, so
 * a caller can rely on it only after an empty result.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/net/Transport.h"

namespace hr::app {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become a path
    // relative to wherever the program was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hooprumble";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hooprumble";
    // With neither variable usable, the data goes into a hidden folder under the current one.
    // Nothing is created here.
    return std::filesystem::current_path() / ".hooprumble";
}

std::optional<uint64_t> ParseSeed(const std::string& text) {
    // The largest seed, 18446744073709551615, has 20 digits, so longer text is refused at once.
    // Leading zeros count towards the 20.
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        auto d = static_cast<uint64_t>(ch - '0');
        // Tests before multiplying, because unsigned arithmetic would wrap silently. With v at
        // 1844674407370955161, a last digit of 5 passes and gives 2^64-1, while 6 lowers the bound
        // to 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Hoop Rumble: one-against-one arcade basketball."};
    cli.add_flag("--headless", out.headless,
                 "Run without a window or audio device, on simulated time");
    // Negative counts are refused here, so the default of -1 keeps its meaning of no limit.
    cli.add_option("--frames", out.frames, "Run this many frames, then exit")
        ->check(CLI::NonNegativeNumber);
    // Read as text: a plain integer option would wrap "-1" round to 2^64-1 and clamp larger
    // numbers, so two different seeds could play the same match.
    std::string seed;
    cli.add_option("--seed", seed, "Seed of the game's random numbers, 0 to 2^64-1");
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Folder of the settings file and the log");
    cli.add_flag("--offline", out.offline, "Treat the network as unreachable");
    cli.add_flag("--validate-assets", out.validateAssets,
                 "Load every template, scene and data asset, print each problem, and exit");
    cli.add_option("--scene", out.scene,
                   "Start in this scene (Practice, Level, ...) instead of the splash");
    std::string assets;
    cli.add_option("--assets", assets, "The assets folder to use");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot, "Render off screen, write this PNG and exit");
    std::string size;
    cli.add_option("--size", size, "Window or screenshot size, WxH (default 540x960)");
    auto* autoplay =
        cli.add_flag("--autoplay", out.autoplay,
                     "The computer steers the player side too; with --screenshot, a picture of "
                     "the first match");
    // Without the autopilot nothing reads these: accepting them would hide a mistyped command.
    auto* matches =
        cli.add_option("--matches", out.matches, "With --autoplay: whole matches to play")
            ->check(CLI::PositiveNumber)
            ->needs(autoplay);
    cli.add_flag("--playoffs", out.playoffs,
                 "With --autoplay: play one playoffs run, printing the bracket after each round")
        ->needs(autoplay)
        ->excludes(matches);
    cli.add_option("--skill", out.skill, "With --autoplay: the autopilot's skill, 0 to 100")
        ->check(CLI::Range(0, 100))
        ->needs(autoplay);
    cli.add_flag("--json", out.json, "With --autoplay: print JSON lines")->needs(autoplay);
    cli.add_option("--click", out.clicks,
                   "With --screenshot: press the button with this handler (repeatable), one a "
                   "second, ending a second before the picture");
    cli.add_option("--at", out.at,
                   "In a window: at SECONDS after the practice court first shows, press a key "
                   "(SECONDS:key:C), tap the shown button with a handler (SECONDS:tap:HANDLER), or "
                   "from then on let the autopilot play each match (SECONDS:pilot:SKILL); "
                   "repeatable");
    cli.add_flag("--capture", out.capture,
                 "Capture mode: buttons for the next character, opponent, court and music");
    cli.add_option("--server", out.server, "The room server, HOST:PORT (default: the setting)");
    cli.add_flag("--online", out.online,
                 "Headless: join a room, print what happens and stay until it shuts down");
    cli.add_option("--room", out.room, "With --online: the room's name (default: a quick match)");
    auto* onlineSeconds =
        cli.add_option("--online-seconds", out.onlineSeconds,
                       "With --online: give up after this long (default 60, or the match and a "
                       "minute with --autoplay)")
            ->check(CLI::Range(1.f, 3600.f));
    // The smallest length accepted is 10, so 0 in matchSeconds can only mean that the option was
    // not given.
    cli.add_option("--match-seconds", out.matchSeconds,
                   "The clock of the online matches this game opens, agreed in the room")
        ->check(CLI::Range(10, 3600));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help by an exception too. exit() prints the help or the error and gives
        // the matching code, 0 for help.
        return cli.exit(e);
    }
    // A given 60 looks the same as the default 60, so the count tells them apart;
    // RunOnlineAutoplay works out its own limit when nothing was given.
    out.onlineSecondsGiven = onlineSeconds->count() > 0;
    if (!seed.empty()) {
        auto parsed = ParseSeed(seed);
        if (!parsed) {
            std::fprintf(stderr, "--seed: expected a whole number from 0 to %llu, got \"%s\"\n",
                         static_cast<unsigned long long>(UINT64_MAX), seed.c_str());
            return 2;
        }
        out.seed = *parsed;
    }
    if (!out.server.empty()) {
        std::string error;
        // Only checks the text, so that a bad address stops the program early. ConfigureServer
        // parses it again and puts it to use.
        if (!platform::net::ParseHostPort(out.server, error)) {
            std::fprintf(stderr, "--server: %s\n", error.c_str());
            return 2;
        }
    }
    if (!assets.empty()) out.assetsDir = assets;
    if (!screenshot.empty()) out.screenshot = screenshot;
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // Exactly three conversions must succeed: "540x960" gives 3, "540x" gives 2, and
        // "540x960p" gives 4 because the last %c catches what trails the height.
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 ||
            (x != 'x' && x != 'X') || w < 16 || h < 16 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "--size: expected WxH between 16 and 8192, got \"%s\"\n",
                         size.c_str());
            return 2;
        }
        out.width = w;
        out.height = h;
    }
    out.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return std::nullopt;
}

}  // namespace hr::app
