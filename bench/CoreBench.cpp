/*
 * Times two basic engine paths: raising an event to ten subscribers, and ticking a scene of 1000
 * objects that carry three small components each. The components do almost no work of their own,
 * so the figures mostly show dispatch cost. Results pass through DoNotOptimize where they would
 * otherwise go unread.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "foundation/EventManagerController.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"

namespace hr {
namespace {

struct Sink {
    int hits = 0;
    void Goal(int point, platform::Vec3, bool) { hits += point; }
};

void BM_RaiseTenSubscribers(benchmark::State& state) {
    platform::Engine engine;
    engine.GetScene().CreateObject("bus").AddComponent<EventManagerController>();
    Sink sinks[10];
    for (auto& s : sinks) bus().OnGoal.Subscribe(&s, &Sink::Goal);
    for (auto _ : state) bus().OnGoal.Raise(2, {1, 2, 3}, true);
    benchmark::DoNotOptimize(sinks[9].hits);
}
BENCHMARK(BM_RaiseTenSubscribers);

class Busy : public platform::Component {
public:
    float acc = 0.f;
    void OnPhysicsStep() override { acc += 1.f; }
    void OnFrame() override { acc += GetTime().DeltaTime(); }
    void OnAfterFrame() override { benchmark::DoNotOptimize(acc); }
};
class Mover : public platform::Component {
public:
    void OnFrame() override {
        auto& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + platform::Vec3(0.01f, 0.f, 0.f));
    }
};
// Overrides no callback, so it adds a component that has nothing to run in a frame.
class Idle : public platform::Component {};

void BM_FrameThousandObjects(benchmark::State& state) {
    platform::Engine engine;
    engine.GetTime().SetTimeScale(1.3f);
    for (int i = 0; i < 1000; ++i) {
        auto& o = engine.GetScene().CreateObject(fmt::format("o{}", i));
        o.AddComponent<Busy>();
        o.AddComponent<Mover>();
        o.AddComponent<Idle>();
    }
    // One tick before the loop keeps any first-frame work out of the timing.
    engine.Tick(1.f / 60.f);
    for (auto _ : state) engine.Tick(1.f / 60.f);
}
BENCHMARK(BM_FrameThousandObjects);

}  // namespace
}  // namespace hr
