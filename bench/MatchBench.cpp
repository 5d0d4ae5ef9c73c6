// A whole headless match against the cost of its physics alone: the same court, characters and
// ball stepped by Bullet for as many steps, with nothing else running.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/Config.h"
#include "game/GameTypes.h"
#include "game/MatchRunner.h"
#include "platform/assets/Resources.h"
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

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Every component other than bodies and colliders is switched off, so only Bullet works.
void KeepOnlyPhysics(platform::SceneObject& o) {
    for (const auto& c : o.Components()) {
        bool physics = dynamic_cast<platform::Collider*>(c.get()) ||
                       dynamic_cast<platform::RigidBody*>(c.get());
        if (!physics) c->SetEnabled(false);
    }
    for (size_t i = 0; i < o.GetTransform().ChildCount(); ++i)
        KeepOnlyPhysics(o.GetTransform().Child(i).Object());
}

double PhysicsOnly(int steps) {
    platform::Engine engine;
    platform::Scene& s = engine.GetScene();
    s.BeginBuild();
    for (const char* name : {"CourtSetup", "Player", "NPC", "Basketball"})
        KeepOnlyPhysics(platform::Resources::Instantiate(s, name));
    s.EndBuild();
    auto& world = engine.Service<platform::PhysicsWorld>();
    auto start = Clock::now();
    for (int i = 0; i < steps; ++i) world.PhysicsStep(engine, 0.02f);
    return Seconds(Clock::now() - start);
}

}  // namespace

int main() {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    platform::debuglog::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "hooprumble-match-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    MatchOptions o;
    o.seed = 7;
    o.dataDir = dir;
    auto start = Clock::now();
    MatchReport r = PlayMatch(o);
    double match = Seconds(Clock::now() - start);
    long peakAfterMatch = PeakKiB();
    int steps = r.physicsSteps;
    double physics = PhysicsOnly(steps);
    std::filesystem::remove_all(dir);

    std::printf("whole match: %.1f s of game time (%d frames, %d physics steps, %s %d : %d)\n",
                r.gameTime, r.frames, steps, r.Result(), r.player.score, r.npc.score);
    std::printf("  whole match      %8.1f ms  (%.1f us per physics step)\n", match * 1e3,
                match * 1e6 / steps);
    std::printf("  physics alone    %8.1f ms  (%.1f us per step)\n", physics * 1e3,
                physics * 1e6 / steps);
    std::printf("  ratio            %8.2f\n", physics > 0 ? match / physics : 0.0);
    std::printf("  peak memory      %8.1f MiB (resident, whole process)\n",
                peakAfterMatch / 1024.0);
    return r.finished ? 0 : 1;
}
