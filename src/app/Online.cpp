/*
 * Plays or watches an online room without a window, in step with the wall clock, and prints what
 * happens as lines of text. ConfigureServer settles the server's address, which has to happen
 * before a room is started. RunOnline and RunOnlineAutoplay share one pattern: load the practice
 * scene, tick the engine about 60 times a second, start the room once that scene has a handler,
 * then attach a RoomReport to the handler's runner. The report's flags, set from callbacks, are
 * read by the loops. RunOnlineAutoplay also builds its own engine, hands the character to an
 * autopilot and gathers measurements until the match is over.
 */
#include "app/Online.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "ai/Autopilot.h"
#include "app/Autoplay.h"
#include "characters/CharacterManagerSC.h"
#include "flow/PlayTimeController.h"
#include "flow/SetupSceneController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "online/ClientPlayerController.h"
#include "online/NetworkGameManager.h"
#include "online/NetworkHandler.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DebugLog.h"
#include "platform/input/Controls.h"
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
        // Flushed line by line, as the other reports are: stdout into a pipe or a file is usually
        // buffered in blocks, and a program reading along would otherwise see the events late.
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
        // Ends RunOnline's loop. RunOnlineAutoplay takes it as a lost room only while the match is
        // not over.
        shut = true;
    }
    void SceneLoaded(bool isServer) {
        std::printf("online scene %s master %d\n", engine->GetScene().Name().c_str(),
                    isServer ? 1 : 0);
        std::fflush(stdout);
        // Decides RunOnline's exit code: a room that shuts down before any network scene was
        // loaded counts as a failure.
        sceneLoaded = true;
    }
    // Must be set before SceneLoaded is subscribed, since that handler reads the scene's name
    // through it.
    platform::Engine* engine = nullptr;
    bool shut = false;
    bool sceneLoaded = false;
};

// The quick match or the named room of the command line; false, having said so, when no room
// could be started.
bool StartRoom(NetworkHandler& handler, const AppOptions& opts) {
    if (opts.room.empty())
        handler.StartQuickGame();
    else
        handler.StartRoomGame(opts.room);
    // Neither start call's outcome is looked at directly; a handler left without a runner is the
    // sign that no room was started.
    if (handler.networkRunner) return true;
    std::printf("online not started\n");
    return false;
}

}  // namespace

// Picks the address in the order command line, stored setting, built-in default. Run it before
// StartRoom.
void ConfigureServer(platform::Engine& engine, const AppOptions& opts) {
    std::string error;
    if (!opts.server.empty()) {
        // A --server value holds for this run only and is not written to the settings.
        // ParseCommandLine has already refused text that does not parse, so the error is not
        // printed here.
        if (auto hp = net::ParseHostPort(opts.server, error)) net::ServerAddress::Set(*hp);
        return;
    }
    platform::SettingsStore* s = engine.Settings();
    if (!s) return;
    // The first launch writes the default out as "host:port", the form ParseHostPort reads back,
    // which gives the user an entry to edit.
    if (!s->HasKey(kServerSetting)) {
        const auto& d = net::ServerAddress::Get();
        s->SetString(kServerSetting, d.host + ":" + std::to_string(d.port));
        return;
    }
    std::string stored = s->GetString(kServerSetting);
    if (auto hp = net::ParseHostPort(stored, error)) {
        net::ServerAddress::Set(*hp);
    } else {
        const auto& d = net::ServerAddress::Get();
        platform::DebugLog("setting \"server\": " + error + "; using " + d.host + ":" +
                           std::to_string(d.port));
    }
}

// Runs on the caller's engine until the room shuts down, the time is up or no room could be
// started.
int RunOnline(platform::Engine& engine, const AppOptions& opts) {
    using Clock = std::chrono::steady_clock;
    engine.Service<platform::AudioDevice>().DisableOutput();
    SetupSceneController::ApplyLaunchSettings(engine.Settings());
    platform::Scenes::Load(engine, "Practice");
    RoomReport report;
    report.engine = &engine;
    auto& loaded = engine.Service<EventBus>().OnNetworkSceneLoaded;
    loaded.Subscribe(&report, &RoomReport::SceneLoaded);
    const auto frame = std::chrono::microseconds(1'000'000 / 60);
    const auto start = Clock::now();
    auto last = start;
    bool started = false;
    net::NetworkRunner* watched = nullptr;
    while (!report.shut) {
        auto now = Clock::now();
        // Measured on the wall clock from before the first tick, so connecting and waiting for
        // another player count towards the limit.
        if (now - start > std::chrono::duration<float>(opts.onlineSeconds)) {
            std::printf("online gave up after %.0f s\n", opts.onlineSeconds);
            // The bus belongs to the caller's engine, which lives on after this function, while
            // the report is a local. Each way out therefore has to take the subscription back.
            loaded.Unsubscribe(&report, &RoomReport::SceneLoaded);
            return 1;
        }
        engine.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
        // Looked up again after every tick, because a tick may change the scene and with it the
        // handler.
        auto* handler = engine.GetScene().Find<NetworkHandler>();
        if (!started && handler && engine.GetScene().Name() == "Practice") {
            // Set before the attempt, so a room is started at most once, even if the practice
            // scene comes back later.
            started = true;
            if (!StartRoom(*handler, opts)) {
                loaded.Unsubscribe(&report, &RoomReport::SceneLoaded);
                return 1;
            }
        }
        // The handler's runner appears only once a room is started and may be a different one
        // later. Comparing it with the last one seen adds the report once to each new runner, not
        // once a frame.
        if (handler && handler->networkRunner && handler->networkRunner != watched) {
            watched = handler->networkRunner;
            // Beside the handler: its notifications come first, this only reports them.
            watched->AddCallbacks(&report);
        }
        // The deadline counts from this frame's start, so the work done is part of the 16666
        // microseconds. After a slow frame the loop goes straight on, and the next tick is given
        // the longer real time.
        std::this_thread::sleep_until(now + frame);
    }
    loaded.Unsubscribe(&report, &RoomReport::SceneLoaded);
    return report.sceneLoaded ? 0 : 1;
}

}  // namespace hr::app

namespace hr::app {

namespace {

// The frames from a push of the stick to this side's own character moving, push by push. A
// push is the stick leaving the centre; it counts when the character moved within half a second
// (a locked one cannot, and says nothing of the network).
class ResponseWatch {
public:
    // Call once after each tick with a number that rises by one. A push is noted with the
    // character's position at that moment, and later calls compare against it until the character
    // moves or the wait runs out.
    void AfterFrame(platform::Engine& engine, uint64_t frame) {
        CharacterManagerSC* me = GlobalVariables::playerManager.Get();
        if (!me) return;
        auto& c = engine.Service<platform::Controls>();
        bool pushed = std::fabs(c.GetAxis(Config::horizontal)) > 0.3f ||
                      std::fabs(c.GetAxis(Config::vertical)) > 0.3f;
        platform::Vec3 at = me->GetTransform().Position();
        if (waiting_) {
            // Movement is tested before the wait is given up, so a character that starts moving on
            // the very frame the wait would end still counts.
            if (glm::length(at - from_) > 0.001f) {
                frames.push_back(static_cast<int>(frame - pushFrame_));
                waiting_ = false;
            } else if (frame - pushFrame_ > 30) {
                waiting_ = false;
            }
        }
        // Set during this frame, the stick is read by the next frame's steps.
        if (pushed && !wasPushed_ && !waiting_) {
            waiting_ = true;
            // A push seen after frame 100 is counted from 101. A character that has moved after
            // frame 101 gives 0, after 103 it gives 2, and at 132 the difference of 31 drops the
            // push.
            pushFrame_ = frame + 1;
            from_ = at;
        }
        wasPushed_ = pushed;
    }
    std::vector<int> frames;
    // The client peer's own character, while its controls are free: the longest step it made
    // in one frame. A correction of its prediction that showed as a jump would stand out here.
    float longestFreeStep = 0.f;
    void FreeStep() {
        CharacterManagerSC* me = GlobalVariables::playerManager.Get();
        // Without a ClientPlayerController above the character there is nothing to measure, so
        // longestFreeStep stays 0 and its line is left out of the summary.
        auto* follower = me ? me->FindInParents<ClientPlayerController>() : nullptr;
        if (!follower) return;
        platform::Vec3 at = me->GetTransform().Position();
        bool free = !follower->locked && !me->Busy() && !me->shootingStart && !me->GameIsOver();
        // Both ends of the step must be free. A character put somewhere else while locked would
        // otherwise show up as one huge step on the frame it is released.
        if (free && wasFree_) {
            platform::Vec3 d = at - lastAt_;
            // Height is left out, so only the way across the floor counts: a move of (0.3, 0.5,
            // 0.4) is a step of 0.5, and a jump on the spot is 0.
            d.y = 0.f;
            longestFreeStep = std::max(longestFreeStep, glm::length(d));
        }
        // Kept up to date on locked frames as well, so the first free step is measured from the
        // frame just before it.
        wasFree_ = free;
        lastAt_ = at;
    }

private:
    bool wasFree_ = false;
    platform::Vec3 lastAt_{0.f};
    bool wasPushed_ = false, waiting_ = false;
    uint64_t pushFrame_ = 0;
    platform::Vec3 from_{0.f};
};

// Sorts its own copy, so the caller's samples keep their order, and takes the element at p times
// the count, rounded down. Four samples at 0.5 give index 2, the upper of the middle two; ten at
// 0.99 give index 9, the largest. The cap keeps p = 1 inside the vector, and an empty one gives
// zero.
template <class T>
T Percentile(std::vector<T> v, double p) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Watches one online match from this side.
struct OnlineWatch {
    bool over = false;
    bool playerWin = false, draw = false;
    // Called from the event bus during a tick, so the loop sees the result right after the tick
    // that ended the match.
    void GameOver(bool win, bool d) {
        over = true;
        playerWin = win;
        draw = d;
    }
};

}  // namespace

int RunOnlineAutoplay(const AppOptions& opts) {
    using Clock = std::chrono::steady_clock;
    // The run changes settings such as the player's name, so it gets a folder of its own and
    // leaves the user's alone. FreshFolder has already printed the reason when it returns nothing.
    std::filesystem::path dir = FreshFolder();
    if (dir.empty()) return 1;
    // Stays 1 on every way out of the loop except the one that prints a result.
    int code = 1;
    {
        // The block ends the engine's life before the folder it keeps its data in is removed
        // below.
        platform::EngineOptions eo;
        eo.dataDir = dir;
        eo.seed = opts.seed.value_or(1);
        eo.seeded = true;
        platform::Engine engine(eo);
        ConfigureServer(engine, opts);
        engine.Service<platform::AudioDevice>().DisableOutput();
        engine.GetTime().targetFrameRate = 60;
        engine.GetTime().SetTimeScale(Config::timeScale);
        SetupSceneController::ApplyLaunchSettings(engine.Settings());
        // Only the last three digits of the seed go into the name: 12345 gives "Autopilot 345".
        if (platform::SettingsStore* s = engine.Settings())
            s->SetString(Config::PP_Username, fmt::format("Autopilot {}", eo.seed % 1000));
        // Shared by all handlers, so it has to be in place before StartRoom opens a room.
        NetworkHandler::matchSeconds = opts.matchSeconds;
        platform::Scenes::Load(engine, "Practice");

        RoomReport report;
        report.engine = &engine;
        OnlineWatch watch;
        auto& e = engine.Service<EventBus>();
        e.OnNetworkSceneLoaded.Subscribe(&report, &RoomReport::SceneLoaded);
        e.OnGameOver.Subscribe(&watch, &OnlineWatch::GameOver);
        const float matchLength =
            static_cast<float>(opts.matchSeconds > 0 ? opts.matchSeconds : Config::playTime);
        // Game time runs faster than the wall clock, and the restarts stop the clock: a match
        // takes less than its length in real seconds, plus the meeting and the count-in.
        const float limit = opts.onlineSecondsGiven ? opts.onlineSeconds : matchLength + 60.f;
        const auto frame = std::chrono::microseconds(1'000'000 / 60);
        const auto start = Clock::now();
        auto last = start;
        bool started = false, piloted = false;
        net::NetworkRunner* watched = nullptr;
        uint64_t digest = 0;
        uint32_t actions = 0;
        ResponseWatch response;
        uint64_t frameNo = 0;
        // The wire's bytes from the start of play to the whistle.
        uint64_t upAtStart = 0, downAtStart = 0, up = 0, down = 0;
        std::optional<Clock::time_point> playFrom, playTo;
        std::vector<float> inputTrips;
        // Negative means not measured yet, which keeps the line out of the summary.
        double exchange = -1.0;
        std::optional<Clock::time_point> overAt;
        // Every way out is a break, so the unsubscribing and the removal of the folder below
        // always follow.
        while (true) {
            auto now = Clock::now();
            if (now - start > std::chrono::duration<float>(limit)) {
                std::printf("online gave up after %.0f s\n", limit);
                break;
            }
            engine.Tick(std::chrono::duration<float>(now - last).count());
            last = now;
            // Counts only the frames between the autopilot taking over and the whistle, so the
            // frame numbers ResponseWatch subtracts follow one another without gaps.
            if (piloted && !watch.over) {
                response.AfterFrame(engine, ++frameNo);
                response.FreeStep();
            }
            auto* handler = engine.GetScene().Find<NetworkHandler>();
            if (!started && handler && engine.GetScene().Name() == "Practice") {
                started = true;
                if (!StartRoom(*handler, opts)) break;
            }
            if (handler && handler->networkRunner && handler->networkRunner != watched) {
                watched = handler->networkRunner;
                watched->AddCallbacks(&report);
            }
            if (handler && handler->networkRunner) {
                net::NetworkRunner& r = *handler->networkRunner;
                // Copied every frame, because the runner may be gone by the time the summary is
                // printed. These go on changing after the whistle, unlike the traffic figures
                // below.
                digest = r.ActionDigest();
                actions = r.ActionsApplied();
                // Taken once, on the first frame after the autopilot took over, so the bytes of
                // meeting and loading are subtracted from the totals.
                if (piloted && !playFrom) {
                    playFrom = now;
                    upAtStart = r.WireBytesSent();
                    downAtStart = r.WireBytesReceived();
                }
                // The tick that ends the match has already set watch.over, so the totals and the
                // end time stay at the last frame before the whistle.
                if (playFrom && !watch.over) {
                    playTo = now;
                    up = r.WireBytesSent() - upAtStart;
                    down = r.WireBytesReceived() - downAtStart;
                    inputTrips = r.InputRoundTrips();
                }
            }
            // Asked again each frame until there is a measurement; the first one is kept.
            if (auto* m = engine.GetScene().Find<NetworkGameManager>(); m && exchange < 0.0)
                exchange = m->ExchangeRoundTrip();
            // The autopilot takes this side's character once the match is under way.
            if (!piloted && GlobalVariables::multiPlayer &&
                engine.GetScene().Name() == "LevelNetwork")
                if (auto* manager = engine.GetScene().Find<NetworkGameManager>();
                    manager && manager->Started())
                    if (CharacterManagerSC* me = GlobalVariables::playerManager.Get()) {
                        // The autopilot goes on the mover's object when the character has one,
                        // otherwise on the character's own.
                        auto* root = me->mover ? &me->mover->Object() : &me->Object();
                        auto& pilot = root->AddComponent<Autopilot>();
                        pilot.skill = opts.skill;
                        // Derived from the game's seed, so a run can be repeated: 1 gives 7936 and
                        // 2 gives 15855. Two sides started with different small seeds steer with
                        // different ones.
                        pilot.seed = eo.seed * 7919u + 17u;
                        piloted = true;
                        // The clock the room agreed on, the master client's.
                        auto* clock = engine.GetScene().Find<PlayTimeController>(true);
                        std::printf("online match started, %d s\n",
                                    clock ? clock->playTime : static_cast<int>(matchLength));
                        std::fflush(stdout);
                    }
            // Remembers the first frame after the whistle. The loop keeps ticking the engine from
            // there until the wait is over, and only then prints.
            if (watch.over && !overAt) overAt = now;
            // The last actions of the whistle reach the other side meanwhile.
            if (overAt && now - *overAt > std::chrono::milliseconds(1500)) {
                const PlayerStats& p = GlobalVariables::playerStats;
                const PlayerStats& n = GlobalVariables::npcStats;
                // The forfeit is tested first, since a match the other side left is reported as
                // such whatever the score says.
                const char* result = p.forfeitWin      ? "forfeit win"
                                     : watch.draw      ? "draw"
                                     : watch.playerWin ? "win"
                                                       : "loss";
                auto side = [](const PlayerStats& x) {
                    return fmt::format("2pt {}/{} 3pt {}/{} 5pt {}/{} dunks {} steals {}",
                                       x.twoPtsScoreCount, x.twoPtsShootCount, x.threePtsScoreCount,
                                       x.threePtsShootCount, x.fivePtsScoreCount,
                                       x.fivePtsShootCount, x.slamDunkCount, x.stealCount);
                };
                std::printf("online result %s %d : %d\n", result, p.score, n.score);
                std::printf("online stats you %s | opponent %s\n", side(p).c_str(),
                            side(n).c_str());
                std::printf("digest %016llx\n", static_cast<unsigned long long>(digest));
                std::printf("online actions %u\n", actions);
                double played = playFrom && playTo
                                    ? std::chrono::duration<double>(*playTo - *playFrom).count()
                                    : 0.0;
                // Too short a time gives no useful rate, and 0 would divide by zero. As an
                // example, 600000 bytes in 120 seconds print as 5000 B/s.
                if (played > 1.0)
                    std::printf(
                        "online traffic up %.0f B/s down %.0f B/s over %.0f s of play "
                        "(ENet's headers included)\n",
                        static_cast<double>(up) / played, static_cast<double>(down) / played,
                        played);
                if (!response.frames.empty())
                    std::printf(
                        "online stick to own character %d frames at the median, %d at "
                        "the most (%zu pushes)\n",
                        Percentile(response.frames, 0.5),
                        *std::max_element(response.frames.begin(), response.frames.end()),
                        response.frames.size());
                if (response.longestFreeStep > 0.f)
                    std::printf("online own character's longest step in a frame %.3f m\n",
                                response.longestFreeStep);
                if (exchange >= 0.0)
                    std::printf("online remote call round trip %.1f ms\n", exchange * 1000.0);
                if (!inputTrips.empty())
                    std::printf("online input answered in %.1f ms at the median, %.1f ms p99\n",
                                Percentile(inputTrips, 0.5) * 1000.0,
                                Percentile(inputTrips, 0.99) * 1000.0);
                std::fflush(stdout);
                code = 0;
                break;
            }
            // The room went before the whistle, and not by the other side leaving (which ends
            // the match as a forfeit first).
            if (report.shut && !watch.over) {
                std::printf("online match lost its room\n");
                break;
            }
            std::this_thread::sleep_until(now + frame);
        }
        std::fflush(stdout);
        // The report and the watch are declared after the engine and so are destroyed before it;
        // the bus must not keep pointers to them.
        e.OnNetworkSceneLoaded.Unsubscribe(&report, &RoomReport::SceneLoaded);
        e.OnGameOver.Unsubscribe(&watch, &OnlineWatch::GameOver);
        // The watched pointer dates from an earlier frame and its runner may be gone. It is used
        // only if the scene's handler still holds that same runner.
        if (auto* h = engine.GetScene().Find<NetworkHandler>(true);
            h && watched && h->networkRunner == watched)
            watched->RemoveCallbacks(&report);
    }
    // With an error code given, a folder that cannot be removed does not throw, and the exit code
    // still tells how the match went.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace hr::app
