#pragma once
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkRunner.h"
#include "server/ServerHarness.h"

namespace hr::test {

// This phone in a room of the real server, the other phone a scripted peer. The runner is the
// game's own, from its shipped template; nothing spawns or announces by itself: the test does
// what the room handler would. Each side spawns its player; the master client the ball and the
// power-ups.
class BotRoom {
public:
    using Clock = std::chrono::steady_clock;

    BotRoom(platform::Engine& engine, uint16_t port, bool engineIsMaster, const std::string& name)
        : engine_(engine) {
        namespace net = platform::net;
        using net::MsgId;
        platform::Scene& scene = engine.GetScene();
        auto& made = platform::Resources::Instantiate(scene, "NetworkRunner");
        scene.MarkPersistent(made);
        runner = made.Get<net::NetworkRunner>();
        // The scripted peer speaks only when a case makes it: that is no silence.
        runner->opponentSilence = 600.f;
        bot = std::make_unique<TestPeer>(port);
        if (!bot->connected() || !bot->Hello()) return;
        const net::StartGameArgs args{net::GameMode::AutoHostOrClient, name, name, 2, nullptr};
        if (engineIsMaster) {
            runner->StartGame(args);
            if (!Run([&] { return runner->IsConnected(); })) return;
            bot->Send(net::Make(MsgId::JoinRoom, {name}));
        } else {
            bot->Send(net::Make(MsgId::JoinRoom, {name}));
            if (!bot->Expect(MsgId::RoomJoined)) return;
            runner->StartGame(args);
        }
        if (!Run([&] { return runner->IsConnected() && runner->ActivePlayers().size() == 2; }))
            return;
        if (runner->IsServer() != engineIsMaster) return;
        runner->Spawn("NetworkPlayer", platform::Vec3(0.f), platform::IdentityQuat(), true);
        BotSpawn(net::ObjectKind::Player, true);
        if (engineIsMaster) {
            runner->Spawn("NetworkBall", platform::Vec3(0.f, 2.f, 0.f), platform::IdentityQuat());
            runner->Spawn("NetworkPowerUps");
        } else {
            BotSpawn(net::ObjectKind::Ball, false);
            BotSpawn(net::ObjectKind::PowerUps, false);
        }
        ready = Run([&] { return runner->Objects().size() == 4; });
    }

    // Frames the engine at the wall clock's pace and keeps the bot's mail until `done`, for at
    // most `seconds`.
    bool Run(const std::function<bool()>& done, float seconds = 5.f) {
        auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (Clock::now() < until) {
            Frame();
            if (done()) return true;
        }
        return done();
    }
    void Frame() {
        auto now = Clock::now();
        engine_.Tick(std::min(0.1f, std::chrono::duration<float>(now - last_).count()));
        last_ = now;
        for (auto& m : bot->Drain(1)) heard.push_back(std::move(m));
    }
    // The first message of that kind the bot got since the last Take, waiting for it a while.
    std::optional<platform::net::Message> Take(platform::net::MsgId id, float seconds = 3.f) {
        std::optional<platform::net::Message> got;
        Run(
            [&] {
                for (auto it = heard.begin(); it != heard.end(); ++it)
                    if (it->id == id) {
                        got = std::move(*it);
                        heard.erase(it);
                        return true;
                    }
                return false;
            },
            seconds);
        return got;
    }

    // This engine's copy of an object; for players, its own or the bot's.
    platform::net::NetworkObject* Find(platform::net::ObjectKind kind, bool own = false) const {
        for (platform::net::NetworkObject* o : runner->Objects())
            if (o->kind == kind &&
                (kind != platform::net::ObjectKind::Player || o->HasInputAuthority() == own))
                return o;
        return nullptr;
    }
    template <class T>
    T* Get(platform::net::ObjectKind kind, bool own = false) const {
        platform::net::NetworkObject* o = Find(kind, own);
        return o ? o->Object().Get<T>() : nullptr;
    }
    // The bot's stick for its player, sent as its input authority sends one each tick.
    void BotInput(uint32_t tick, platform::Vec2 stick) {
        namespace net = platform::net;
        bot->Send(net::Make(net::MsgId::Input, {tick, unsigned{Find(net::ObjectKind::Player)->Id()},
                                                0u, double{stick.x}, double{stick.y}}));
    }

    bool ready = false;  // the room holds both phones and the four objects are here
    platform::net::NetworkRunner* runner = nullptr;
    std::unique_ptr<TestPeer> bot;
    std::vector<platform::net::Message> heard;  // by the bot, oldest first

private:
    void BotSpawn(platform::net::ObjectKind kind, bool ownInput) {
        namespace net = platform::net;
        bot->Send(net::Make(net::MsgId::SpawnRequest,
                            {nextRequest_++, static_cast<int>(kind), ownInput ? 1 : 0, 0.0, 0.0,
                             0.0, glm::quat(1, 0, 0, 0)}));
    }

    platform::Engine& engine_;
    Clock::time_point last_ = Clock::now();
    int nextRequest_ = 1;
};

}  // namespace hr::test
