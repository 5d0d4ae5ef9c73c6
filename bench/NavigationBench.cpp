/*
 * Times navigation on a small court at three levels: building the mesh, finding one path on it,
 * and updating a world with one moving agent. All three use the same floor and obstacle boxes. The
 * last two build their mesh before the loop, so only the query or the update is timed.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"

namespace hr {
namespace {

using platform::NavBox;
using platform::Vec3;

// Read as centre and size, the slab spans x -10 to 10 and z -6 to 6, with its top at y 0, the
// height the paths run at.
const std::vector<NavBox> kCourt{{{0.f, -0.5f, 0.f}, {20.f, 1.f, 12.f}}};
// The hoop stands and a bench along the side line.
const std::vector<NavBox> kProps{
    {{-9.f, 1.f, 0.f}, {0.6f, 2.f, 1.2f}},
    {{9.f, 1.f, 0.f}, {0.6f, 2.f, 1.2f}},
    {{0.f, 0.25f, 5.f}, {4.f, 0.5f, 0.8f}},
};

void BM_BuildCourtMesh(benchmark::State& state) {
    for (auto _ : state) {
        auto mesh = platform::NavMesh::Build(kCourt, kProps);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_BuildCourtMesh)->Unit(benchmark::kMillisecond);

void BM_FindPathAcrossCourt(benchmark::State& state) {
    auto mesh = platform::NavMesh::Build(kCourt, kProps);
    for (auto _ : state) {
        auto path = mesh->FindPath({-8.f, 0.f, 4.f}, {8.f, 0.f, 4.5f});
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_FindPathAcrossCourt)->Unit(benchmark::kMicrosecond);

// One AnimationUpdate of the world with one agent running between the two ends of the court.
void BM_OneAgentUpdate(benchmark::State& state) {
    platform::Engine engine;
    engine.GetScene().CreateObject("court").AddComponent<platform::NavMeshSurface>(kCourt, kProps);
    auto& o = engine.GetScene().CreateObject("player");
    o.GetTransform().SetPosition({-7.f, 0.f, 3.f});
    auto& agent = o.AddComponent<platform::NavAgent>();
    auto& world = engine.Service<platform::NavigationWorld>();
    const Vec3 ends[2] = {{7.f, 0.f, -3.f}, {-7.f, 0.f, 3.f}};
    int leg = 0;
    agent.SetDestination(ends[leg]);
    for (auto _ : state) {
        world.AnimationUpdate(engine, 1.f / 60.f);
        // Within half a unit of its goal the agent is sent to the other end, so it does not stand
        // idle for the rest of the run. The distance is consulted only when no path is pending.
        // XOR with 1 flips leg between 0 and 1.
        if (!agent.PathPending() && agent.RemainingDistance() < 0.5f) {
            leg ^= 1;
            agent.SetDestination(ends[leg]);
        }
    }
    benchmark::DoNotOptimize(o.GetTransform().Position());
}
BENCHMARK(BM_OneAgentUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr
