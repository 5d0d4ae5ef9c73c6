// A whole headless match against the cost of its physics alone: the same court, characters and
// ball stepped by Bullet for as many steps, with nothing else running.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "game/GameTypes.h"
#include "game/MatchRunner.h"
#include "platform/assets/Resources.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace hr;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// On Linux ru_maxrss is in KiB and is a high-water mark that does not fall when memory is freed,
// so one reading at the end covers the whole process.
long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Every component other than bodies and colliders is switched off, so only Bullet works.
void KeepOnlyPhysics(platform::SceneObject& o) {
    for (const auto& c : o.Components()) {
        // The casts also match classes derived from Collider or RigidBody, so those stay enabled
        // too.
        bool physics = dynamic_cast<platform::Collider*>(c.get()) ||
                       dynamic_cast<platform::RigidBody*>(c.get());
        if (!physics) c->SetEnabled(false);
    }
    // The recursion reaches the whole subtree, so a script on a nested child is disabled as well.
    for (size_t i = 0; i < o.GetTransform().ChildCount(); ++i)
        KeepOnlyPhysics(o.GetTransform().Child(i).Object());
}

// Builds a fresh engine per call, so nothing carries over from the match or from an earlier call.
// The clock starts after the scene is built, which keeps instantiation out of the result.
double PhysicsOnly(int steps) {
    platform::Engine engine;
    platform::Scene& s = engine.GetScene();
    s.BeginBuild();
    for (const char* name : {"CourtSetup", "Player", "NPC", "Basketball"})
        KeepOnlyPhysics(platform::Resources::Instantiate(s, name));
    s.EndBuild();
    auto& world = engine.Service<platform::PhysicsWorld>();
    auto start = Clock::now();
    // The world is stepped directly instead of through an engine tick, so no frame update runs in
    // between. 500 steps of 0.02 s stand for 10 s of game time.
    for (int i = 0; i < steps; ++i) world.PhysicsStep(engine, 0.02f);
    return Seconds(Clock::now() - start);
}

// Takes a copy because sorting reorders it. Five values give v[2]; four give the mean of v[1] and
// v[2]. There must be at least one value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace

int main() {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    platform::debuglog::SetEcho(false);
    platform::ClipLibrary::SetSilent(true);  // as in a headless run, which no one hears
    auto dir = std::filesystem::temp_directory_path() / "hooprumble-match-bench";
    // The same match several times over: the first also pays the process's one-time loading
    // (assets, the sounds' lengths), and a shared machine makes single runs noisy.
    constexpr int kRuns = 5;
    std::vector<double> match, physics, ratio, realTime;
    MatchReport r;
    double first = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        // Emptying the folder keeps what one run saved from influencing the next.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        MatchOptions o;
        o.seed = 7;
        o.dataDir = dir;
        auto start = Clock::now();
        r = PlayMatch(o);
        double m = Seconds(Clock::now() - start);
        // Uses the step count the match has just reported, so both times cover equal physics work,
        // and runs right after it so that both meet similar machine load.
        double p = PhysicsOnly(r.physicsSteps);
        if (run == 0) first = m;
        match.push_back(m);
        physics.push_back(p);
        // The ratio is taken per run and summarised later, so the printed median is a median of
        // ratios, not a ratio of medians.
        ratio.push_back(p > 0 ? m / p : 0.0);
        realTime.push_back(m > 0 ? r.gameTime / m : 0.0);
    }
    long peak = PeakKiB();
    std::filesystem::remove_all(dir);

    // The report is overwritten in each pass, so the step count, score and exit status come from
    // the last run.
    int steps = r.physicsSteps;
    std::printf(
        "whole match: %.1f s of game time (%d frames, %d physics steps, %s %d : %d), %d runs\n",
        r.gameTime, r.frames, steps, r.Result(), r.player.score, r.npc.score, kRuns);
    std::printf("                        min     median\n");
    std::printf("  whole match      %8.1f   %8.1f ms  (%.1f us per physics step at the median)\n",
                Min(match) * 1e3, Median(match) * 1e3, Median(match) * 1e6 / steps);
    std::printf("  physics alone    %8.1f   %8.1f ms  (%.1f us per step)\n", Min(physics) * 1e3,
                Median(physics) * 1e3, Median(physics) * 1e6 / steps);
    std::printf("  match / physics  %8.2f   %8.2f\n", Min(ratio), Median(ratio));
    std::printf(
        "  real-time factor %8.0f   %8.0f  (the best run is the min time, the largest factor)\n",
        *std::max_element(realTime.begin(), realTime.end()), Median(realTime));
    std::printf("  first run        %8.1f ms  (with the process's one-time loading)\n",
                first * 1e3);
    std::printf("  peak memory      %8.1f MiB (resident, whole process)\n", peak / 1024.0);
    return r.finished ? 0 : 1;
}
