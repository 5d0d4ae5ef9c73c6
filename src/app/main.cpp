#include <cstdio>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Window.h"
#include "flow/SetupSceneController.h"
#include "foundation/Config.h"
#include "game/GameTypes.h"
#include "platform/assets/AssetCheck.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"

using namespace hr;

int main(int argc, char** argv) {
    app::AppOptions opts;
    if (auto code = app::ParseCommandLine(argc, argv, opts)) return *code;
    if (opts.offline) platform::Reachability::ForceOffline(true);
    RegisterGameTypes();
    platform::Assets::SetRoot(opts.assetsDir.empty() ? platform::Assets::Locate(argv[0])
                                                     : opts.assetsDir);
    if (opts.validateAssets) {
        auto problems = platform::AssetCheck::Run(platform::Assets::Root());
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        if (problems.empty()) std::printf("assets ok\n");
        return problems.empty() ? 0 : 1;
    }

    if (opts.autoplay) return app::RunAutoplay(opts);

    platform::EngineOptions eo;
    eo.dataDir = opts.dataDir;
    if (opts.seed) {
        eo.seed = *opts.seed;
        eo.seeded = true;
    }
    platform::Engine engine(eo);

    // The splash sets these too; a scene loaded straight away needs them as well.
    engine.GetTime().targetFrameRate = 60;
    engine.GetTime().SetTimeScale(Config::timeScale);
    // The game starts at the splash; --scene goes straight to one scene.
    // Straight into a later scene, the launch settings the set-up scene writes still apply.
    if (!opts.scene.empty()) SetupSceneController::ApplyLaunchSettings(engine.Settings());
    platform::Scenes::Load(engine, opts.scene.empty() ? "Splash" : opts.scene);

    // Only the window plays sound: the other runs go on simulated time, faster than anyone hears.
    auto& audio = engine.Service<platform::AudioDevice>();
    if (!opts.screenshot.empty()) {
        audio.DisableOutput();
        return app::RunScreenshot(engine, opts);
    }
    if (!opts.headless && app::RunWindow(engine, opts)) return 0;
    audio.DisableOutput();
    int frames = opts.frames >= 0 ? opts.frames : 60 * 10;
    engine.RunFrames(frames);
    std::printf("ran %d frames, %.2f s of game time, scene %s\n", frames,
                engine.GetTime().GameTime(), engine.GetScene().Name().c_str());
    return 0;
}
