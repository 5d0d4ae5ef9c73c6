#include <cstdio>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Online.h"
#include "app/Window.h"
#include "flow/MarkettingUI.h"
#include "flow/SetupSceneController.h"
#include "foundation/Config.h"
#include "game/GameTypes.h"
#include "online/NetworkHandler.h"
#include "platform/assets/AssetCheck.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/net/ServerProbe.h"

using namespace hr;

namespace {

// What the game's code loads by name, beyond what the scenes name: the asset check loads these
// too, so a missing one is found before play.
void RequireCodeAssets() {
    for (std::string_view t :
         {Config::resourcesCourtSetup, Config::resourcesCamSetup, Config::resourcesPlayer,
          Config::resourcesNPC, Config::resourcesBasketball, Config::resourcesHoldingBall,
          std::string_view("AudioSource"), std::string_view("UIAvatar"),
          std::string_view("MarkettingUI"), std::string_view("NetworkRunner"),
          std::string_view("NetworkPlayer"), std::string_view("NetworkBall"),
          std::string_view("NetworkPowerUps"), std::string_view("NetworkCharacter"),
          std::string_view("ClientPlayerHelper"), std::string_view("NetworkMatchSetup")})
        platform::AssetCheck::RequireTemplate(std::string(t));
    for (const char* s : {"Splash", "Setup", "Practice", "Level", "LevelNetwork"})
        platform::AssetCheck::RequireScene(s);
}

int Run(int argc, char** argv) {
    app::AppOptions opts;
    if (auto code = app::ParseCommandLine(argc, argv, opts)) return *code;
    if (opts.offline) platform::Reachability::ForceOffline(true);
    RegisterGameTypes();
    RequireCodeAssets();
    platform::Assets::SetRoot(opts.assetsDir.empty() ? platform::Assets::Locate(argv[0])
                                                     : opts.assetsDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(platform::Assets::Root(), ec)) {
        std::fprintf(stderr, "%s: no assets folder there\n", platform::Assets::Root().c_str());
        return 1;
    }
    if (opts.validateAssets) {
        auto problems = platform::AssetCheck::Run(platform::Assets::Root());
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        if (problems.empty()) std::printf("assets ok\n");
        return problems.empty() ? 0 : 1;
    }

    // Only the window plays sound: the other runs need each clip's length, not its sound.
    if (opts.autoplay || opts.headless || opts.online || !opts.screenshot.empty())
        platform::ClipLibrary::SetSilent(true);
    if (opts.autoplay && opts.online) return app::RunOnlineAutoplay(opts);
    if (opts.autoplay) {
        if (!opts.screenshot.empty()) return app::RunAutoplayScreenshot(opts);
        return opts.playoffs ? app::RunPlayoffs(opts) : app::RunAutoplay(opts);
    }
    // The first scene is checked before anything starts, so a wrong name or a broken file stops
    // here with its reason instead of leaving an empty scene running.
    const std::string firstScene = opts.scene.empty() ? "Splash" : opts.scene;
    platform::Scenes::Asset(firstScene);

    platform::EngineOptions eo;
    eo.dataDir = opts.dataDir;
    if (opts.seed) {
        eo.seed = *opts.seed;
        eo.seeded = true;
    }
    platform::Engine engine(eo);
    app::ConfigureServer(engine, opts);
    NetworkHandler::matchSeconds = opts.matchSeconds;
    if (opts.online) return app::RunOnline(engine, opts);
    // The online controls open once the server answers; by the let's-match menu it has.
    if (!opts.offline) engine.Service<platform::net::ServerProbe>().Start();

    // The splash sets these too; a scene loaded straight away needs them as well.
    engine.GetTime().targetFrameRate = 60;
    engine.GetTime().SetTimeScale(Config::timeScale);
    // The game starts at the splash; --scene goes straight to one scene.
    // Straight into a later scene, the launch settings the set-up scene writes still apply.
    if (!opts.scene.empty()) SetupSceneController::ApplyLaunchSettings(engine.Settings());
    platform::Scenes::Load(engine, firstScene);
    if (opts.capture) MarkettingUI::Start(engine);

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

}  // namespace

int main(int argc, char** argv) {
    // A loading error anywhere, at start-up or while playing, stops the game with its message.
    try {
        return Run(argc, argv);
    } catch (const platform::AssetError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hooprumble: %s\n", e.what());
    }
    return 1;
}
