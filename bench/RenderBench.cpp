#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/Config.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"

namespace {

using namespace hr;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Resident peak of the whole process so far.
double PeakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The match scene in play, drawn off screen at width x height (or not drawn).
struct Match {
    Match(bool drawn, int width = 0, int height = 0) {
        // Sound on every machine, as on a phone: the mixer's memory counts the same with or
        // without a sound card (the null device, unless one is asked for).
        setenv("ALSOFT_DRIVERS", "null", 0);
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        platform::debuglog::SetEcho(false);
        dir = std::filesystem::temp_directory_path() / "hooprumble-render-bench";
        platform::EngineOptions o;
        o.dataDir = dir;
        o.seed = 5;
        o.seeded = true;
        engine = std::make_unique<platform::Engine>(o);
        engine->GetTime().SetTimeScale(Config::timeScale);
        if (drawn) {
            std::string error;
            context = platform::OffscreenContext::Create(platform::GlApi::Core33, &error);
            if (context) render = platform::RenderSystem::Create(*engine, &error);
            if (!render || !render->TargetOffscreen(width, height, 4, &error)) this->error = error;
        }
        platform::Scenes::Load(*engine, "Level");
        if (render) render->enabled = false;
        // Past the match start: both characters run and the ball is in play.
        for (int i = 0; i < 200; ++i) engine->Tick(1.f / 60.f);
        if (render) render->enabled = true;
    }
    ~Match() {
        render.reset();
        engine.reset();
        context.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<platform::OffscreenContext> context;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::RenderSystem> render;
    std::string error;
};

// One frame of the game thread: the update plus the draw submission. Each frame waits for the
// GPU (llvmpipe here) outside the measured time, so frames do not pile up behind each other.
void BM_MatchFrameDrawn(benchmark::State& state) {
    Match m(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    double cpu = 0, render = 0, prepare = 0;
    double calls = 0, instances = 0, interfaceCalls = 0, triangles = 0;
    for (auto _ : state) {
        double t0 = ThreadCpuMs();
        m.engine->Tick(1.f / 60.f);
        cpu += ThreadCpuMs() - t0;
        render += m.render->LastFrameMilliseconds();
        prepare += m.render->LastFrame().prepareMs;
        calls += m.render->LastFrame().drawCalls;
        interfaceCalls += m.render->InterfaceDrawCalls();
        instances += m.render->LastFrame().instances;
        triangles += static_cast<double>(m.render->LastFrame().triangles);
        state.PauseTiming();
        m.render->Finish();
        state.ResumeTiming();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / n;
    state.counters["draw_ms"] = render / n;
    state.counters["prepare_ms"] = prepare / n;
    state.counters["draw_calls"] = calls / n;
    state.counters["ui_calls"] = interfaceCalls / n;
    state.counters["meshes"] = instances / n;
    state.counters["triangles"] = triangles / n;
    state.counters["peak_MiB"] = PeakMiB();
}
// The reference resolution, and the desktop window's default.
BENCHMARK(BM_MatchFrameDrawn)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The same frames with nothing drawn, for the share the drawing takes.
void BM_MatchFrameUpdateOnly(benchmark::State& state) {
    Match m(false);
    double cpu = 0;
    for (auto _ : state) {
        double t0 = ThreadCpuMs();
        m.engine->Tick(1.f / 60.f);
        cpu += ThreadCpuMs() - t0;
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchFrameUpdateOnly)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
