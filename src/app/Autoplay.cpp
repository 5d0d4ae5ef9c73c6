#include "app/Autoplay.h"

#include <fmt/format.h>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/MatchRunner.h"
#include "game/PlayoffsRunner.h"

namespace hr::app {

namespace {
// The difficulty carries over between the matches of one run, never from the player's own
// settings: the same seed must give the same matches.
// Empty, after saying why, when the temporary folder is missing or cannot be written.
std::filesystem::path FreshFolder() {
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* env = std::getenv("TMPDIR");
        std::fprintf(stderr, "autoplay: no temporary folder (TMPDIR=%s): %s\n", env ? env : "",
                     ec.message().c_str());
        return {};
    }
    std::random_device rd;
    auto dir = tmp / fmt::format("hooprumble-autoplay-{:08x}{:08x}", rd(), rd());
    if (!std::filesystem::create_directories(dir, ec) || ec) {
        std::fprintf(stderr, "autoplay: cannot make a folder in %s: %s\n", tmp.c_str(),
                     (ec ? ec : std::make_error_code(std::errc::file_exists)).message().c_str());
        return {};
    }
    return dir;
}
}  // namespace

int RunAutoplay(const AppOptions& opts) {
    std::filesystem::path dir = FreshFolder();
    if (dir.empty()) return 1;
    uint64_t seed = opts.seed.value_or(1);
    int wins = 0, losses = 0, draws = 0, unfinished = 0;
    long playerPoints = 0, npcPoints = 0;
    for (int i = 1; i <= opts.matches; ++i) {
        MatchOptions mo;
        mo.seed = seed + static_cast<uint64_t>(i - 1);
        mo.skill = opts.skill;
        mo.dataDir = dir;
        MatchReport r = PlayMatch(mo);
        std::printf("%s\n", FormatMatch(i, r, opts.json).c_str());
        std::fflush(stdout);
        if (!r.finished)
            ++unfinished;
        else if (r.draw)
            ++draws;
        else if (r.playerWin)
            ++wins;
        else
            ++losses;
        playerPoints += r.player.score;
        npcPoints += r.npc.score;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    double n = opts.matches;
    if (opts.json)
        std::printf(
            "%s\n",
            fmt::format("{{\"summary\":{{\"matches\":{},\"wins\":{},\"losses\":{},\"draws\":{},"
                        "\"unfinished\":{},\"avgPlayer\":{:.2f},\"avgOpponent\":{:.2f}}}}}",
                        opts.matches, wins, losses, draws, unfinished, playerPoints / n,
                        npcPoints / n)
                .c_str());
    else
        std::printf("%s\n", fmt::format("{} matches: {} won, {} lost, {} drawn, {} unfinished; "
                                        "average score {:.1f} : {:.1f}",
                                        opts.matches, wins, losses, draws, unfinished,
                                        playerPoints / n, npcPoints / n)
                                .c_str());
    return unfinished == 0 ? 0 : 1;
}

int RunPlayoffs(const AppOptions& opts) {
    std::filesystem::path dir = FreshFolder();
    if (dir.empty()) return 1;
    PlayoffsOptions po;
    po.seed = opts.seed.value_or(1);
    po.skill = opts.skill;
    po.dataDir = dir;
    PlayoffsRun run = PlayPlayoffs(po);
    auto line = [](const std::string& s) {
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    for (size_t i = 0; i < run.brackets.size(); ++i) {
        line(FormatBracket(run.brackets[i], run, opts.json));
        if (i < run.matches.size())
            line(FormatMatch(static_cast<int>(i) + 1, run.matches[i], opts.json));
    }
    line(FormatPlayoffsEnd(run, opts.json));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run.complete ? 0 : 1;
}

}  // namespace hr::app
