/*
 * Chooses the room server's address and runs a headless session that joins a room and prints what
 * happens there. ConfigureServer prefers the command line, then the stored setting, then the
 * address already in place. RunOnline ticks the engine in real time, starts a game through the
 * scene's NetworkHandler and attaches a RoomReport to its runner. The report prints events as they
 * arrive and sets two flags: one ends the loop, the other decides the exit code.
 */
#include "app/Online.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "flow/SetupSceneController.h"
#include "foundation/EventManagerController.h"
#include "online/NetworkHandler.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DebugLog.h"
#include "platform/net/ServerAddress.h"
#include "platform/storage/SettingsStore.h"

namespace hr::app {

namespace net = platform::net;

namespace {

constexpr const char* kServerSetting = "server";

// Watches the handler's runner beside the handler and prints what a test needs to see.
class RoomReport : public net::NetworkRunnerCallbacks {
public:
    void OnConnectedToServer(net::NetworkRunner& r) override {
        std::printf("online room \"%s\" peer %u master %d\n", r.SessionName().c_str(),
                    static_cast<unsigned>(r.LocalPlayer()), r.IsSharedModeMasterClient() ? 1 : 0);
        // Flushed after each line, since output into a pipe is buffered in blocks and a waiting
        // reader would otherwise see it late.
        std::fflush(stdout);
    }
    void OnPlayerJoined(net::NetworkRunner& r, net::PlayerRef p) override {
        std::printf("online joined %u players %zu\n", static_cast<unsigned>(p),
                    r.ActivePlayers().size());
        std::fflush(stdout);
    }
    void OnPlayerLeft(net::NetworkRunner&, net::PlayerRef p) override {
        std::printf("online left %u\n", static_cast<unsigned>(p));
        std::fflush(stdout);
    }
    void OnConnectFailed(net::NetworkRunner&, const std::string& address,
                         net::ConnectFailReason reason) override {
        std::printf("online connect failed %s %s\n", address.c_str(),
                    std::string(net::ConnectFailReasonName(reason)).c_str());
        std::fflush(stdout);
    }
    void OnDisconnectedFromServer(net::NetworkRunner&) override {
        std::printf("online disconnected\n");
        std::fflush(stdout);
    }
    void OnShutdown(net::NetworkRunner&, net::ShutdownReason reason) override {
        std::printf("online shutdown %s\n", std::string(net::ShutdownReasonName(reason)).c_str());
        std::fflush(stdout);
        // Only sets a flag, because this is called from inside the runner; the loop in RunOnline
        // ends when it next tests its condition.
        shut = true;
    }
    // Comes from the event bus and not from the runner, so it is subscribed separately. It reads
    // the scene through engine, which must be set before the subscription.
    void SceneLoaded(bool isServer) {
        std::printf("online scene %s master %d\n", engine->GetScene().Name().c_str(),
                    isServer ? 1 : 0);
        std::fflush(stdout);
        sceneLoaded = true;
    }
    platform::Engine* engine = nullptr;
    bool shut = false;
    bool sceneLoaded = false;
};

}  // namespace

void ConfigureServer(platform::Engine& engine, const AppOptions& opts) {
    std::string error;
    if (!opts.server.empty()) {
        // An address from the command line holds for this run only: the function returns before it
        // touches the stored setting.
        if (auto hp = net::ParseHostPort(opts.server, error)) net::ServerAddress::Set(*hp);
        return;
    }
    platform::SettingsStore* s = engine.Settings();
    if (!s) return;
    // With no stored value yet, the address in use is written out. Later runs find the key and
    // follow it, so editing the setting changes the server.
    if (!s->HasKey(kServerSetting)) {
        const auto& d = net::ServerAddress::Get();
        s->SetString(kServerSetting, d.host + ":" + std::to_string(d.port));
        return;
    }
    std::string stored = s->GetString(kServerSetting);
    if (auto hp = net::ParseHostPort(stored, error)) {
        net::ServerAddress::Set(*hp);
    } else {
        // A stored value that cannot be parsed is logged and left as it is, and the address in use
        // stays in force.
        const auto& d = net::ServerAddress::Get();
        platform::DebugLog("setting \"server\": " + error + "; using " + d.host + ":" +
                           std::to_string(d.port));
    }
}

int RunOnline(platform::Engine& engine, const AppOptions& opts) {
    using Clock = std::chrono::steady_clock;
    engine.Service<platform::AudioDevice>().DisableOutput();
    SetupSceneController::ApplyLaunchSettings(engine.Settings());
    platform::Scenes::Load(engine, "Practice");
    RoomReport report;
    report.engine = &engine;
    auto& loaded = engine.Service<EventBus>().OnNetworkSceneLoaded;
    loaded.Subscribe(&report, &RoomReport::SceneLoaded);
    // 1,000,000 / 60 in whole microseconds is 16,666, a shade under a sixtieth of a second.
    const auto frame = std::chrono::microseconds(1'000'000 / 60);
    const auto start = Clock::now();
    auto last = start;
    bool started = false;
    net::NetworkRunner* watched = nullptr;
    while (!report.shut) {
        auto now = Clock::now();
        // Measured in real time on a clock that never jumps. Running out of time returns 1 even if
        // a scene was loaded before.
        if (now - start > std::chrono::duration<float>(opts.onlineSeconds)) {
            std::printf("online gave up after %.0f s\n", opts.onlineSeconds);
            // The bus holds a pointer to report, which is local to this function, so every way out
            // after the subscription must unsubscribe first.
            loaded.Unsubscribe(&report, &RoomReport::SceneLoaded);
            return 1;
        }
        engine.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
        // Looked up anew each frame, because a scene change can replace the handler and leave an
        // old pointer dangling.
        auto* handler = engine.GetScene().Find<NetworkHandler>();
        // The game is started once, on the first frame where Practice is the current scene and has
        // a handler. Without the flag, a later return to Practice would start another.
        if (!started && handler && engine.GetScene().Name() == "Practice") {
            started = true;
            if (opts.room.empty())
                handler->StartQuickGame();
            else
                handler->StartRoomGame(opts.room);
            // A start that leaves no runner behind will bring no callbacks either, so waiting for
            // a shutdown would only use up the time limit.
            if (!handler->networkRunner) {
                std::printf("online not started\n");
                loaded.Unsubscribe(&report, &RoomReport::SceneLoaded);
                return 1;
            }
        }
        // Comparing with the last runner seen keeps the report from being added again every frame,
        // which would print its lines more than once, and still picks up a new runner.
        if (handler && handler->networkRunner && handler->networkRunner != watched) {
            watched = handler->networkRunner;
            // Beside the handler: its notifications come first, this only reports them.
            watched->AddCallbacks(&report);
        }
        // Counted from the start of this frame, so the tick's own time is included. After a tick
        // longer than a frame it returns at once, and the next tick receives the longer step.
        std::this_thread::sleep_until(now + frame);
    }
    loaded.Unsubscribe(&report, &RoomReport::SceneLoaded);
    // A shutdown alone is not success: the result is 0 only if a network scene was loaded at some
    // point before it.
    return report.sceneLoaded ? 0 : 1;
}

}  // namespace hr::app
