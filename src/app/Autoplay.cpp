/*
 * Runs the game without a person at the controls: a series of matches with a summary, one match
 * that ends in a picture, or a whole playoffs. Each run gets its own new temporary folder as the
 * data folder, which every match of that run shares, and removes it after play. Results go to
 * standard output and errors to standard error. The returned number is 0 only when the run got to
 * its end, whoever won.
 */
#include "app/Autoplay.h"

#include <fmt/format.h>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "foundation/Config.h"
#include "game/MatchRunner.h"
#include "game/PlayoffsRunner.h"
#include "platform/core/Engine.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/storage/SettingsStore.h"

namespace hr::app {

// The difficulty carries over between the matches of one run, never from the player's own
// settings: the same seed must give the same matches.
std::filesystem::path FreshFolder() {
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* env = std::getenv("TMPDIR");
        std::fprintf(stderr, "autoplay: no temporary folder (TMPDIR=%s): %s\n", env ? env : "",
                     ec.message().c_str());
        // An empty path tells the caller to give up; the reason has been printed by then.
        return {};
    }
    std::random_device rd;
    // Two random numbers in the name keep runs started at the same time out of each other's
    // folders.
    auto dir = tmp / fmt::format("hooprumble-autoplay-{:08x}{:08x}", rd(), rd());
    // An existing folder makes this return false with no error set. It is refused too, since its
    // settings would carry over into the run, and the message then borrows file_exists as its
    // reason.
    if (!std::filesystem::create_directories(dir, ec) || ec) {
        std::fprintf(stderr, "autoplay: cannot make a folder in %s: %s\n", tmp.c_str(),
                     (ec ? ec : std::make_error_code(std::errc::file_exists)).message().c_str());
        return {};
    }
    return dir;
}

namespace {
// Used when the options give a negative frame count.
constexpr int kScreenshotFrames = 180;

}  // namespace

int RunAutoplay(const AppOptions& opts) {
    std::filesystem::path dir = FreshFolder();
    if (dir.empty()) return 1;
    uint64_t seed = opts.seed.value_or(1);
    int wins = 0, losses = 0, draws = 0, unfinished = 0;
    long playerPoints = 0, npcPoints = 0;
    for (int i = 1; i <= opts.matches; ++i) {
        MatchOptions mo;
        // With seed 5 the third match plays with seed 7. Starting a new run at 7 is not the same
        // match, because it lacks the difficulty stored by the two before it.
        mo.seed = seed + static_cast<uint64_t>(i - 1);
        mo.skill = opts.skill;
        mo.dataDir = dir;
        MatchReport r = PlayMatch(mo);
        std::printf("%s\n", FormatMatch(i, r, opts.json).c_str());
        // Shows each result as soon as its match ends, even when the output goes to a pipe.
        std::fflush(stdout);
        // Asked first, so an unfinished match counts as neither a draw, a win nor a loss. Its
        // points still go into the averages, which divide by all matches.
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
    // A double, so that the averages keep their fraction: 45 points in 2 matches is 22.5.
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
    // Lost matches are a normal result; only an unfinished one fails the run.
    return unfinished == 0 ? 0 : 1;
}

int RunAutoplayScreenshot(const AppOptions& opts) {
    std::string error;
    // Declared before the renderer, and so destroyed after it. It is also made before the folder,
    // so a machine without graphics leaves nothing behind to remove.
    auto context = platform::OffscreenContext::Create(platform::GlApi::Core33, &error);
    if (!context) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::path dir = FreshFolder();
    if (dir.empty()) return 1;
    // A negative option means the default of 180, and 0 is raised to 1, as a picture needs at
    // least one drawn frame.
    const int frames = std::max(opts.frames >= 0 ? opts.frames : kScreenshotFrames, 1);
    std::unique_ptr<platform::RenderSystem> render;
    platform::Engine* running = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    uint64_t shotAt = 0;
    MatchOptions mo;
    mo.seed = opts.seed.value_or(1);
    mo.skill = opts.skill;
    mo.dataDir = dir;
    mo.maxFrames = frames;
    // Both callbacks hold references to the locals above, which stay alive because PlayMatch runs
    // to its end inside this function.
    mo.onEngine = [&](platform::Engine& engine) {
        running = &engine;
        // The picture shows the match as a player sees it with the settings of a first launch:
        // the crowd in the stands, the sound on.
        if (platform::SettingsStore* s = engine.Settings()) {
            s->SetInt(Config::PP_Audience, 1);
            s->SetInt(Config::PP_Audio, 1);
        }
        // If this fails, the match still plays, just without pictures. The pixels stay empty and
        // the error is reported after the match.
        render = platform::RenderSystem::Create(engine, &error);
        if (render && !render->TargetOffscreen(opts.width, opts.height, 4, &error)) render.reset();
        // Only the last frame is drawn; the ones before it only play.
        if (render) render->enabled = frames <= 1;
    };
    mo.everyFrame = [&] {
        if (!render) return;
        uint64_t done = running->GetTime().FrameCount();
        // Checked before drawing is switched on below, so the pixels are read one call later, when
        // a frame has been drawn. With 180 frames, drawing goes on at a count of 179 and the next
        // call takes the picture; with 1 frame, the first call does.
        if (render->enabled) {
            pixels = render->ReadPixels();
            width = render->Width();
            height = render->Height();
            shotAt = done;
            // The renderer needs the engine, which the match takes with it when it ends.
            render.reset();
            // With the renderer gone, any later call returns at the top.
            return;
        }
        if (done + 1 >= static_cast<uint64_t>(frames)) render->enabled = true;
    };
    MatchReport r = PlayMatch(mo);
    render.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // Covers a renderer that could not be made as well as a match that ended too soon; the error
    // text tells them apart.
    if (pixels.empty()) {
        std::fprintf(
            stderr, "screenshot: %s\n",
            error.empty() ? "the match ended before the frame was reached" : error.c_str());
        return 1;
    }
    // Sets the fourth byte of every pixel, its alpha, so the picture is opaque whatever the
    // drawing left there.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!platform::WritePng(opts.screenshot, width, height, pixels, &error)) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d) after %llu frames of autoplay, %d : %d\n",
                opts.screenshot.c_str(), width, height, static_cast<unsigned long long>(shotAt),
                r.player.score, r.npc.score);
    return 0;
}

int RunPlayoffs(const AppOptions& opts) {
    std::filesystem::path dir = FreshFolder();
    if (dir.empty()) return 1;
    PlayoffsOptions po;
    po.seed = opts.seed.value_or(1);
    po.skill = opts.skill;
    po.dataDir = dir;
    // The whole playoffs is played before the first line is printed.
    PlayoffsRun run = PlayPlayoffs(po);
    auto line = [](const std::string& s) {
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    for (size_t i = 0; i < run.brackets.size(); ++i) {
        line(FormatBracket(run.brackets[i], run, opts.json));
        // Each bracket is printed ahead of the match played from it. There may be more brackets
        // than matches, such as a last one with nothing left to play, hence the check.
        if (i < run.matches.size())
            line(FormatMatch(static_cast<int>(i) + 1, run.matches[i], opts.json));
    }
    line(FormatPlayoffsEnd(run, opts.json));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // Depends on the playoffs having been played through, not on the player winning it.
    return run.complete ? 0 : 1;
}

}  // namespace hr::app
