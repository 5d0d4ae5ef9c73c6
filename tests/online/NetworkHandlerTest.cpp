// The room handler on real runners: two engines in this process meet through the real server
// on a free loopback port. The assets are the shipped network templates beside a one-object
// "LevelNetwork", so the scene switch shows without building a court.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "foundation/EventManagerController.h"
#include "game/GameTypes.h"
#include "online/NetworkHandler.h"
#include "platform/assets/Reflect.h"
#include "platform/assets/Resources.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/DeviceInput.h"
#include "platform/net/Reachability.h"
#include "platform/net/ServerAddress.h"
#include "platform/net/ServerProbe.h"
#include "platform/ui/Widgets.h"
#include "server/ServerHarness.h"
#include "support/TempDir.h"
#include "ui/GameUIController.h"

namespace hr {
namespace {

namespace net = platform::net;
using Clock = std::chrono::steady_clock;

// Hears the remote calls of the three patterns on a networked player, and reads its input.
class RpcProbe : public net::NetworkBehaviour {
public:
    // The three ids stand for the three sending patterns that RemoteCallsRunWhereTheirPatternSends
    // goes through: state authority to all, input authority to state authority, and state
    // authority to input authority. One shared handler notes the id, so a call shows up on the
    // peer where it ran and not on the one that sent it.
    void OnCreate() override {
        for (net::MsgId id :
             {net::MsgId::RPC_GrabBall, net::MsgId::RPC_ClientInfo, net::MsgId::RPC_Locked})
            OnRpc(id, [this](const net::Message& m) { heard.push_back(m.id); });
    }
    // Ids in order of arrival. Nothing here empties the list: a test clears it before a call, so
    // that its size afterwards counts the runs of that one call.
    std::vector<net::MsgId> heard;
};

// The network templates as shipped (the player with a probe added), and a scene with nothing
// but a marker in it.
class OnlineAssets {
public:
    // Writes the whole asset folder first and moves the asset root to it last, so an engine made
    // after this object finds all four templates, the scene and the RpcProbe type in place. It
    // therefore has to be constructed before the first Peer.
    OnlineAssets() {
        auto templates = dir_.Path() / "templates";
        std::filesystem::create_directories(templates);
        std::filesystem::create_directories(dir_.Path() / "scenes");
        auto shipped = std::filesystem::path(HR_SOURCE_ASSETS) / "templates";
        for (const char* t : {"NetworkRunner", "NetworkBall", "NetworkPowerUps"})
            std::filesystem::copy_file(shipped / (std::string(t) + ".json"),
                                       templates / (std::string(t) + ".json"));
        // The probe goes in at index 1, behind the first component of the shipped list, so the
        // template must hold at least one component.
        auto player = nlohmann::json::parse(std::ifstream(shipped / "NetworkPlayer.json"));
        // Before the player's own handling, which would take the calls first.
        player["components"].insert(player["components"].begin() + 1,
                                    nlohmann::json::object({{"type", "RpcProbe"}}));
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete on disk before anything loads them.
        std::ofstream(templates / "NetworkPlayer.json") << player.dump();
        std::ofstream(dir_.Path() / "scenes" / "LevelNetwork.json")
            << R"({"objects": [{"name": "Court"}]})";
        RegisterGameTypes();
        // The registry is global while several tests build an OnlineAssets, so the registration
        // sits in the initialiser of a function static and runs once per process. The comma
        // expression only gives that static a value.
        static const bool probe = (platform::ComponentRegistry::Global().Register<RpcProbe>(
                                       "RpcProbe", platform::FieldList<RpcProbe>()),
                                   true);
        (void)probe;
        platform::Assets::SetRoot(dir_.Path());
    }
    // The root is a process-wide setting and goes back to the source assets for the tests that
    // follow. The member dir_ is destroyed after this body, so the root no longer names the
    // temporary folder when that folder goes.
    ~OnlineAssets() {
        platform::Resources::UnloadUnused();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    }

private:
    test::TempDir dir_;
};

// One phone: an engine whose scene holds the handler on an object that outlives scene changes.
struct Peer {
    // The object is marked persistent before the handler is added. Without it the switch to
    // LevelNetwork would take the handler away, and with it the pointer that this struct keeps.
    Peer() {
        auto& o = engine.GetScene().CreateObject("NetworkHandler");
        engine.GetScene().MarkPersistent(o);
        handler = &o.AddComponent<NetworkHandler>();
        engine.Service<EventBus>().OnNetworkSceneLoaded.Subscribe(this, &Peer::SceneLoaded);
    }
    // One entry per load of the online scene: the size tells how often it was loaded, the value
    // which role this peer had, true for the master client and false for the client peer.
    void SceneLoaded(bool isServer) { loadedFlags.push_back(isServer); }
    // Game time follows the wall clock, as on a phone: the ticks, and so the messages, come at
    // the rate the server expects.
    void Frame() {
        // The step is the time since this peer's previous Frame, or since its construction. A peer
        // left without frames for two seconds therefore gets one step of two seconds at its next
        // Frame.
        auto now = Clock::now();
        engine.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    // A complete match counts 4 on each peer; the tests wait for that number before they touch the
    // networked objects.
    size_t NetworkObjects() { return engine.GetScene().FindAll<net::NetworkObject>(true).size(); }
    // Read from the handler at each use and not kept, because a start creates the runner and a
    // close sets it back to null. Callers that dereference it must know that the peer has one;
    // InRoom tests for null first.
    net::NetworkRunner* Runner() const { return handler->networkRunner; }
    bool InRoom() const { return Runner() && Runner()->IsConnected(); }

    // Owns the scene and so the handler: the pointer below is borrowed and is good for as long as
    // the engine lives.
    platform::Engine engine;
    NetworkHandler* handler = nullptr;
    Clock::time_point last = Clock::now();
    std::vector<bool> loadedFlags;
};

// Frames every peer, a few milliseconds apart, until `done` or the time runs out.
bool RunUntil(const std::vector<Peer*>& peers, const std::function<bool()>& done,
              int seconds = 10) {
    // A `done` that returns false throughout makes this a plain timed wait, which the tests use to
    // show that something does not happen. With `seconds` 0 the deadline has already come at the
    // first check, so no frame runs and the result is false.
    auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        for (Peer* p : peers) p->Frame();
        // Asked after each round in which every peer had its frame, so a condition that holds from
        // the start still costs one round, and a peer destroyed by the caller must not be in the
        // list.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    return false;
}

// Each test gets its own assets and its own server, as gtest builds a new fixture object per test.
// The server address and the offline switch are process-wide, so SetUp sets both and TearDown puts
// both back, also after a failed ASSERT in the test body.
class NetworkHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Reachability::ForceOffline(false);
        net::ServerAddress::Set({"127.0.0.1", server_.port()});
        ASSERT_TRUE(server_.running());
        // The server takes whichever port is free, so the number has to come back from the
        // harness; 0 would mean that it was not learned and no peer could connect.
        ASSERT_NE(server_.port(), 0);
    }
    void TearDown() override {
        platform::Reachability::ForceOffline(false);
        net::ServerAddress::Set({"127.0.0.1", net::kDefaultPort});
    }

    OnlineAssets assets_;
    test::ServerProcess server_;
};

// Needs no server: the polls are made by calling OnInput directly. Frames and network ticks do not
// run in step, so a release has to be kept from the frame that saw it until the next poll, and
// that poll has to use it up.
TEST(NetworkInputLatch, AReleaseIsReportedOnceAtTheNextPoll) {
    OnlineAssets assets;
    // R: a frame in which the touch is let go; F: a frame without; P: a network tick's poll.
    struct Case {
        // For example RFRFP: two releases, each followed by an idle frame, reach a single poll and
        // give one 1. In RPP the first poll takes the release and the second finds nothing, hence
        // 10.
        const char* steps;
        const char* polled;  // the buttons of each poll, in order
    } cases[] = {
        {"RP", "1"},  {"RFFP", "1"},  {"RFRFP", "1"}, {"RPP", "10"},
        {"FFP", "0"}, {"RPRP", "11"}, {"RRRP", "1"},
    };
    for (const Case& c : cases) {
        Peer peer;
        // Only there to be passed to OnInput, which takes a runner; this one has joined no room.
        auto& runnerObject = peer.engine.GetScene().CreateObject("Runner");
        auto& runner = runnerObject.AddComponent<net::NetworkRunner>();
        auto& controls = peer.engine.Service<platform::Controls>();
        std::string polled;
        for (const char* s = c.steps; *s; ++s) {
            // A poll runs no frame, so it sees just what the frames before it have left behind.
            if (*s == 'P') {
                NetworkInputData input;
                peer.handler->OnInput(runner, input);
                // One digit per poll; the mask is 0 or 1 in these cases, so the characters line up
                // with the expected string.
                polled += static_cast<char>('0' + input.buttons);
                continue;
            }
            if (*s == 'R') controls.ReleaseShot();
            peer.Frame();
        }
        EXPECT_EQ(polled, c.polled) << c.steps;
    }
}

// The client peer sees the court from the other end, turned by 180 degrees, so its stick is
// negated on both axes before it is sent. The master client then reads both players' input in one
// and the same world direction.
TEST_F(NetworkHandlerTest, TheClientPeersStickIsTurnedRound) {
    Peer master, client;
    master.handler->StartQuickGame();
    // The master has to be in its room before the client starts, since the first peer in a room
    // becomes its master client and the cases below depend on who has which role.
    ASSERT_TRUE(RunUntil({&master}, [&] { return master.InRoom(); }));
    client.handler->StartQuickGame();
    ASSERT_TRUE(RunUntil({&master, &client}, [&] { return client.InRoom(); }));
    ASSERT_TRUE(master.Runner()->IsSharedModeMasterClient());
    ASSERT_FALSE(client.Runner()->IsSharedModeMasterClient());

    struct Case {
        platform::Vec2 stick, onMaster, onClient;
    } cases[] = {
        {{1.f, 0.f}, {1.f, 0.f}, {-1.f, 0.f}},
        {{0.f, 1.f}, {0.f, 1.f}, {0.f, -1.f}},
        {{-0.5f, 0.25f}, {-0.5f, 0.25f}, {0.5f, -0.25f}},
        {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        for (Peer* p : {&master, &client}) {
            p->engine.Service<platform::Controls>().SetStick(c.stick);
            p->Frame();
        }
        NetworkInputData m, k;
        // Called by hand into fresh structures, so the values checked are what each handler writes
        // and nothing that has travelled through the server.
        master.handler->OnInput(*master.Runner(), m);
        client.handler->OnInput(*client.Runner(), k);
        // EXPECT_FLOAT_EQ takes -0 and 0 as equal, so the centred stick passes on the client as
        // well, where turning it round may give a negative zero.
        EXPECT_FLOAT_EQ(m.input.x, c.onMaster.x);
        EXPECT_FLOAT_EQ(m.input.y, c.onMaster.y);
        EXPECT_FLOAT_EQ(k.input.x, c.onClient.x);
        EXPECT_FLOAT_EQ(k.input.y, c.onClient.y);
    }
}

// The list of players tells the two outcomes apart: a start empties it, while an ignored press
// leaves it alone. The runner's address shows whether the existing one was kept or replaced.
TEST_F(NetworkHandlerTest, KeyCStartsAQuickGameOnlyWhenNoRunnerExists) {
    struct Case {
        bool runnerBefore;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runnerBefore);
        Peer peer;
        if (c.runnerBefore) {
            peer.handler->StartQuickGame();
            // In the room, its own join counted: nothing more comes from the server now.
            ASSERT_TRUE(RunUntil({&peer}, [&] { return peer.handler->players.size() == 1; }));
        } else {
            // Invented players. They are gone after the press only if a start really took place.
            peer.handler->players = {7, 8};
        }
        net::NetworkRunner* before = peer.Runner();
        auto playersBefore = peer.handler->players;
        peer.engine.Service<platform::DeviceInput>().KeyDown("C");
        peer.Frame();
        ASSERT_NE(peer.Runner(), nullptr);
        if (c.runnerBefore) {
            // A second press leaves the open room as it was, its count of players included.
            EXPECT_EQ(peer.Runner(), before);
            EXPECT_EQ(peer.handler->players, playersBefore);
        } else {
            EXPECT_TRUE(peer.handler->players.empty());  // a start empties the list
        }
        // Holds for both cases: the press created the one runner, or it added none to the one
        // already there.
        EXPECT_EQ(peer.engine.GetScene().FindAll<net::NetworkRunner>(true).size(), 1u);
        peer.handler->CloseConnection();
        peer.Frame();
        EXPECT_EQ(peer.Runner(), nullptr);
    }
}

// Each case is a fresh pair of peers on the same server. It passes when both load the online scene
// exactly once and are still in the room two seconds later.
TEST_F(NetworkHandlerTest, PeersThatPlayedLongBeforeMeetAtAnyGapAndWhateverIsPressedTwice) {
    // Two phones whose games have run for a while (longer than a silent opponent is given)
    // start a quick game some time apart; the first may press twice. Both must reach the
    // online scene, and nobody may be taken as gone.
    struct Case {
        // Measured from the first peer's press to the second's. With 0 the loop below runs no
        // frames, and the second press follows the first directly.
        float gap;  // seconds between the two presses
        bool firstPressesTwice;
    } cases[] = {{0.f, false}, {0.3f, false}, {1.f, false}, {3.f, true}, {0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "gap " << c.gap << (c.firstPressesTwice ? ", twice" : ""));
        Peer first, second;
        // One long frame stands for the minutes in the hub before the press.
        for (Peer* p : {&first, &second}) {
            // Tick is called directly and leaves `last` as it was. It is set to now afterwards, so
            // the next Frame counts only the time from here and not the time since construction
            // once more.
            p->engine.Tick(5.f);
            p->last = Clock::now();
        }
        auto press = [](Peer& p) {
            p.engine.Service<platform::DeviceInput>().KeyDown("C");
            p.Frame();
        };
        press(first);
        RunUntil(
            {&first, &second}, [] { return false; }, 0);
        // A loop of its own because RunUntil takes whole seconds, and the gaps of 0.3 and 0.5 s
        // would be lost.
        auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(c.gap * 1000));
        while (Clock::now() < until) {
            first.Frame();
            second.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
        // The repeated press comes at the end of the gap, just before the second peer's. In the
        // case of 3 s the first peer presses at 0 s and again at 3 s, when its room has long been
        // waiting.
        if (c.firstPressesTwice) press(first);
        press(second);
        EXPECT_TRUE(RunUntil({&first, &second}, [&] {
            return first.loadedFlags.size() == 1 && second.loadedFlags.size() == 1;
        })) << server_.Stderr();
        // Well past the time a silent opponent is given, the room still stands.
        RunUntil(
            {&first, &second}, [] { return false; }, 2);
        EXPECT_TRUE(first.InRoom());
        EXPECT_TRUE(second.InRoom());
        // The next case uses the same server, so both peers leave before its new pair starts.
        for (Peer* p : {&first, &second}) p->handler->CloseConnection();
        RunUntil(
            {&first, &second}, [] { return false; }, 0);
    }
}

// No frame runs between the event and the checks: the room must be closed inside the handling of
// OnSceneChange itself, before the old scene is taken down.
TEST_F(NetworkHandlerTest, LeavingForAnotherSceneClosesTheRoom) {
    Peer peer;
    peer.handler->StartQuickGame();
    ASSERT_TRUE(RunUntil({&peer}, [&] { return peer.InRoom(); }));
    peer.engine.Service<EventBus>().OnSceneChange.Raise();
    EXPECT_FALSE(peer.handler->connected);
    EXPECT_EQ(peer.Runner(), nullptr);
    EXPECT_TRUE(peer.handler->players.empty());
}

// Follows one room through its life, once as a quick game and once by name: one player waits, the
// second closes the room and starts the scene switch, a third stays out, and the leaving of one
// ends it for the other.
TEST_F(NetworkHandlerTest, TheRoomClosesAndSwitchesSceneOnExactlyTheSecondJoin) {
    // Both kinds of room make their first peer the master client.
    struct Case {
        const char* room;  // empty: a quick game
    } cases[] = {{""}, {"friends"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // The empty name is this table's sign for a quick game and is not handed to StartRoomGame.
        auto start = [&](Peer& p) {
            if (*c.room)
                p.handler->StartRoomGame(c.room);
            else
                p.handler->StartQuickGame();
        };
        Peer first, second;
        start(first);
        // The master client's own join is counted too, so its list has one entry while it waits
        // alone.
        ASSERT_TRUE(RunUntil({&first}, [&] { return first.handler->players.size() == 1; }));
        // One player: the room stays open and the scene stays.
        RunUntil(
            {&first}, [] { return false; }, 1);
        EXPECT_TRUE(first.Runner()->IsSharedModeMasterClient());
        EXPECT_TRUE(first.Runner()->SessionIsOpen());
        EXPECT_NE(first.engine.GetScene().Name(), "LevelNetwork");
        EXPECT_TRUE(first.loadedFlags.empty());

        start(second);
        ASSERT_TRUE(
            RunUntil({&first, &second}, [&] { return first.handler->players.size() == 2; }));
        // Checked without a further wait: the session has to be closed by the time the second join
        // is counted, or a third player could still slip in.
        EXPECT_FALSE(first.Runner()->SessionIsOpen());
        EXPECT_TRUE(second.handler->players.empty());  // kept by the master client only
        // Waits for the flags and the objects together, since a loaded scene does not yet mean
        // that all networked objects have been spawned on both peers.
        ASSERT_TRUE(RunUntil({&first, &second}, [&] {
            return first.loadedFlags.size() == 1 && second.loadedFlags.size() == 1 &&
                   first.NetworkObjects() == 4 && second.NetworkObjects() == 4;
        }));
        EXPECT_EQ(first.engine.GetScene().Name(), "LevelNetwork");
        EXPECT_EQ(second.engine.GetScene().Name(), "LevelNetwork");
        // Comparing the whole vector checks the role and also that the scene was loaded once and
        // not again.
        EXPECT_EQ(first.loadedFlags, std::vector<bool>{true});
        EXPECT_EQ(second.loadedFlags, std::vector<bool>{false});
        // The handler and its runner came through the change.
        EXPECT_NE(first.Runner(), nullptr);
        EXPECT_NE(second.Runner(), nullptr);

        // A third peer finds the named room full, or opens a new quick room of its own.
        Peer third;
        start(third);
        // Ends on either outcome: the peer is in a room, or it was refused and its handler has
        // given up the runner.
        RunUntil({&first, &second, &third},
                 [&] { return third.InRoom() || third.Runner() == nullptr; });
        if (*c.room) {
            EXPECT_EQ(third.Runner(), nullptr);
        } else {
            ASSERT_NE(third.Runner(), nullptr);
            // Alone in a room it has just opened, so it is that room's first peer. Had it been put
            // into the closed room, it would not be the master client.
            EXPECT_TRUE(third.Runner()->IsSharedModeMasterClient());
        }
        EXPECT_EQ(first.handler->players.size(), 2u);

        // Closing one side ends the room on the other.
        second.handler->CloseConnection();
        // The first peer calls nothing itself; its handler drops the runner, the list and the
        // networked objects because the opponent left.
        EXPECT_TRUE(RunUntil({&first, &second}, [&] { return first.Runner() == nullptr; }));
        EXPECT_TRUE(first.handler->players.empty());
        EXPECT_EQ(first.NetworkObjects(), 0u);
        // In the named room the third peer has no runner any more, so CloseConnection is also
        // called here with nothing to close.
        third.handler->CloseConnection();
        third.Frame();
    }
}

// Two peers in the online scene with their four networked objects.
struct Match {
    // A constructor cannot use the ASSERT macros, as they return from the function, so the outcome
    // is kept in `ready` and each test asserts it first.
    Match() {
        master.handler->StartQuickGame();
        RunUntil({&master}, [&] { return master.InRoom(); });
        client.handler->StartQuickGame();
        ready = RunUntil({&master, &client}, [&] {
            return master.NetworkObjects() == 4 && client.NetworkObjects() == 4;
        });
    }
    // The networked player of `owner`'s peer as `on` has it.
    net::NetworkObject* PlayerOf(Peer& owner, Peer& on) {
        // Every networked object exists once in each engine. The copy is therefore looked for in
        // the scene of `on`, and matched by the input authority, which is the same player number
        // on both. Gives null when there is no such copy; `owner` must still have its runner.
        for (auto* o : on.engine.GetScene().FindAll<net::NetworkObject>(true))
            if (o->kind == net::ObjectKind::Player &&
                o->InputAuthority() == owner.Runner()->LocalPlayer())
                return o;
        return nullptr;
    }
    net::NetworkObject* Ball(Peer& on) {
        for (auto* o : on.engine.GetScene().FindAll<net::NetworkObject>(true))
            if (o->kind == net::ObjectKind::Ball) return o;
        return nullptr;
    }
    // Named by role: `master` is in the room before `client` starts, which is what makes it the
    // master client.
    Peer master, client;
    bool ready = false;
};

// The master client has state authority over both players, and each peer has input authority over
// its own. Who sends and whose player it is sent on together decide whether a call is accepted and
// where it runs.
TEST_F(NetworkHandlerTest, RemoteCallsRunWhereTheirPatternSends) {
    Match match;
    ASSERT_TRUE(match.ready);
    using net::MsgId;
    struct Case {
        const char* what;
        bool fromMaster;
        bool onMastersPlayer;  // else the client's
        MsgId id;
        std::vector<net::Value> args;
        // `accepted` is what Rpc returns at once on the sending side; the other two say on which
        // peer the handling ran. A refused call must run on neither. In the first case of pattern
        // 2 the client sends, so the master hears one call and the client none.
        bool accepted, runsOnMaster, runsOnClient;
    } cases[] = {
        {"1: state authority to all", true, false, MsgId::RPC_GrabBall, {}, true, true, true},
        {"1: refused from the client", false, false, MsgId::RPC_GrabBall, {}, false, false, false},
        {"2: the client's input to the state authority",
         false,
         false,
         MsgId::RPC_ClientInfo,
         {2, "Kim"},
         true,
         true,
         false},
        {"2: the master on its own player runs it there only",
         true,
         true,
         MsgId::RPC_ClientInfo,
         {1, "Lee"},
         true,
         true,
         false},
        {"2: refused from who is not the input authority",
         true,
         false,
         MsgId::RPC_ClientInfo,
         {1, "Lee"},
         false,
         false,
         false},
        {"3: state authority to the client's input",
         true,
         false,
         MsgId::RPC_Locked,
         {1},
         true,
         false,
         true},
        {"3: the master's own player, locally",
         true,
         true,
         MsgId::RPC_Locked,
         {0},
         true,
         true,
         false},
        {"3: refused from the client", false, false, MsgId::RPC_Locked, {1}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Peer& owner = c.onMastersPlayer ? match.master : match.client;
        net::NetworkObject* onMaster = match.PlayerOf(owner, match.master);
        net::NetworkObject* onClient = match.PlayerOf(owner, match.client);
        ASSERT_TRUE(onMaster && onClient) << server_.Stderr();
        auto* mp = onMaster->Object().Get<RpcProbe>();
        auto* cp = onClient->Object().Get<RpcProbe>();
        mp->heard.clear();
        cp->heard.clear();
        // The same player exists on both peers, and the call is made on the sender's copy of it;
        // calling on the other copy would make the other peer the sender.
        RpcProbe* sender = c.fromMaster ? mp : cp;
        EXPECT_EQ(sender->Rpc(c.id, c.args), c.accepted);
        // A full second and not a wait for the first arrival, since the test must also show that
        // no call reaches the wrong peer and that none arrives twice.
        RunUntil(
            {&match.master, &match.client}, [] { return false; }, 1);
        EXPECT_EQ(mp->heard.size(), c.runsOnMaster ? 1u : 0u);
        EXPECT_EQ(cp->heard.size(), c.runsOnClient ? 1u : 0u);
    }
}

// Covers both directions of the traffic in one match: the client's stick goes up to the master,
// transforms come down to the client, and the rest shows that a client's change or loss of its
// copy does not disturb either.
TEST_F(NetworkHandlerTest, InputReachesTheMasterAndTransformsReachTheClient) {
    Match match;
    ASSERT_TRUE(match.ready);
    match.client.engine.Service<platform::Controls>().SetStick({1.f, 0.f});
    auto* onMaster = match.PlayerOf(match.client, match.master)->Object().Get<RpcProbe>();
    net::InputRecord got;
    // Records from before the stick was moved may come first, so the wait goes on until x is
    // clearly negative, and only then are the exact values compared.
    EXPECT_TRUE(RunUntil(
        {&match.master, &match.client},
        [&] { return onMaster->GetInput(got) && got.input.x < -0.5f; }, 5));
    EXPECT_FLOAT_EQ(got.input.x, -1.f);  // turned round on the client peer
    EXPECT_FLOAT_EQ(got.input.y, 0.f);

    const platform::Vec3 to(1.234f, 0.5f, -2.f);
    match.Ball(match.master)->GetTransform().SetPosition(to);
    auto* copy = match.Ball(match.client);
    EXPECT_TRUE(RunUntil(
        {&match.master, &match.client},
        [&] { return glm::length(copy->GetTransform().Position() - to) < 0.001f; }, 5));
    // The client's copy is the master's to move: nothing it does goes back.
    copy->GetTransform().SetPosition(platform::Vec3(9.f));
    // Time enough for a position sent by mistake to arrive; the master's ball must still lie where
    // the master put it.
    RunUntil(
        {&match.master, &match.client}, [] { return false; }, 1);
    EXPECT_LT(glm::length(match.Ball(match.master)->GetTransform().Position() - to), 1e-6f);

    // What a phone sends and receives a second in a room, ENet's own headers not counted.
    auto sent = match.client.Runner()->BytesSent(), got0 = match.client.Runner()->BytesReceived();
    auto t0 = Clock::now();
    RunUntil(
        {&match.master, &match.client}, [] { return false; }, 3);
    // Divides by the time measured and not by the nominal 3 s, as the last round of frames runs a
    // little beyond the limit.
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    // For the reader of the test's output; no limit is checked here.
    std::printf("client peer: %.0f B/s out, %.0f B/s in (payload)\n",
                (match.client.Runner()->BytesSent() - sent) / s,
                (match.client.Runner()->BytesReceived() - got0) / s);

    // Game code may destroy a networked copy; its snapshots then find nothing, and the room
    // goes on.
    match.client.engine.GetScene().Destroy(copy->Object());
    // The master still has its ball and goes on sending it, so this second brings snapshots for an
    // object that the client has destroyed. `copy` must not be used from here on.
    RunUntil(
        {&match.master, &match.client}, [] { return false; }, 1);
    EXPECT_TRUE(match.client.InRoom());
    // The four objects of the match less the ball: the runner has also taken the destroyed copy
    // off its own list.
    EXPECT_EQ(match.client.Runner()->Objects().size(), 3u);
    match.client.handler->CloseConnection();
    EXPECT_TRUE(
        RunUntil({&match.master, &match.client}, [&] { return match.master.Runner() == nullptr; }));
}

// Each refusal must leave the handler just as it was, and a start that is accepted must change
// runner, flag and list together.
TEST_F(NetworkHandlerTest, ConnectChecksReachabilityFirstAndIgnoresAnEmptyName) {
    struct Case {
        const char* what;
        bool offline;
        // Null and empty are different cases: null calls StartQuickGame, while "" goes to
        // StartRoomGame, which has to ignore it without a popup.
        const char* room;  // nullptr: a quick game
        const char* popup;
        bool runner;
    } cases[] = {
        {"offline quick game", true, nullptr, "No Internet Connection!", false},
        {"offline room game", true, "friends", "No Internet Connection!", false},
        {"empty room name", false, "", "", false},
        {"room game on a loopback server", false, "friends", "", true},
        {"quick game on a loopback server", false, nullptr, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Reachability::ForceOffline(c.offline);
        Peer peer;
        auto& ui = peer.engine.GetScene().CreateObject("GameUI").AddComponent<GameUIController>();
        auto& popup = peer.engine.GetScene().CreateObject("LostConnectionPopup");
        // Hidden at first, so that an active popup afterwards can only come from the handler's
        // message.
        popup.SetActive(false);
        ui.lostConnectionPopup = &popup;
        ui.lostConnectionPopupMessageText = &popup.AddComponent<platform::Text>();
        peer.handler->gameUIController = &ui;
        // An invented player, to show whether the list was emptied.
        peer.handler->players = {3};
        if (c.room)
            peer.handler->StartRoomGame(c.room);
        else
            peer.handler->StartQuickGame();
        EXPECT_EQ(ui.lostConnectionPopupMessageText->text, c.popup);
        EXPECT_EQ(popup.ActiveSelf(), *c.popup != '\0');
        // No frame runs between the call and these checks, so the runner and the flag have to be
        // set within the start itself.
        EXPECT_EQ(peer.Runner() != nullptr, c.runner);
        EXPECT_EQ(peer.handler->connected, c.runner);
        // A refused start leaves the list as it was; a start empties it.
        EXPECT_EQ(peer.handler->players.empty(), c.runner);
        peer.handler->CloseConnection();
        peer.Frame();
        platform::Reachability::ForceOffline(false);
    }
}

// A server that says what a test script tells it, to show what the runner does with bad input.
class ScriptedServer {
public:
    // Listening on port 0 lets the system choose a free port, which Port then reports to the test.
    ScriptedServer() {
        std::string error;
        net::TransportOptions options;
        options.maxPeers = 4;
        transport_ = net::Transport::Listen(0, options, error, "127.0.0.1");
    }
    uint16_t Port() const { return transport_->LocalPort(); }
    // Handles what came: the hello is welcomed; a quick match puts the peer in a full room as
    // the client peer of master 1.
    void Step() {
        // Poll(0) does not wait, and the loop takes events until none is left. The peer runs on
        // the same thread, so a wait here would hold up the very side that is to send.
        for (net::NetEvent e = transport_->Poll(0); e.kind != net::NetEvent::Kind::None;
             e = transport_->Poll(0)) {
            // The latest peer to connect is the one that all sends go to; a test has one peer at a
            // time.
            if (e.kind == net::NetEvent::Kind::Connected) peer_ = e.peer;
            if (e.kind != net::NetEvent::Kind::Received) continue;
            net::Message m;
            if (!net::Decode(e.bytes, m).ok()) continue;
            if (m.id == net::MsgId::Hello)
                Send(net::Make(net::MsgId::Welcome, {unsigned{net::kProtocolVersion}, 2}));
            if (m.id == net::MsgId::QuickMatch) {
                // Announces both players, which is where the count of 2 in ActivePlayers comes
                // from.
                Send(net::Make(net::MsgId::RoomJoined, {"", 2, 1, 1}));
                Send(net::Make(net::MsgId::PlayerJoined, {1}));
                Send(net::Make(net::MsgId::PlayerJoined, {2}));
            }
            // The request number is sent back so that the runner can match the spawn to what it
            // asked for. Ids are given out from 1, so the peer's first request becomes object 1.
            if (m.id == net::MsgId::SpawnRequest) {
                Send(net::Make(
                    net::MsgId::Spawn,
                    {static_cast<int>(nextObject_++), m.Int("request"), m.Int("kind"), 1,
                     m.Int("inputAuthority") ? 2 : 0, 0.0, 0.0, 0.0, glm::quat(1, 0, 0, 0)}));
            }
        }
        transport_->Flush();
    }
    // Only queues the message; it leaves with the Flush at the end of the next Step. SendRaw
    // flushes at once.
    void Send(const net::Message& m) { transport_->Send(peer_, m); }
    // Takes bytes as they are and skips the encoder, which is how a message that could not be
    // built properly gets onto the wire.
    void SendRaw(std::vector<uint8_t> bytes) {
        transport_->Send(peer_, net::Channel::Reliable, bytes);
        transport_->Flush();
    }

private:
    std::unique_ptr<net::Transport> transport_;
    net::PeerId peer_ = 0;
    int nextObject_ = 1;
};

std::vector<uint8_t> Encoded(const net::Message& m) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(net::Encode(m, out).ok());
    return out;
}

// Runs without the fixture, since the server here is the scripted one; the test therefore sets and
// restores the server address itself.
TEST(NetworkRunnerInput, WhatABadServerSendsIsDroppedAndChangesNothing) {
    OnlineAssets assets;
    ScriptedServer server;
    net::ServerAddress::Set({"127.0.0.1", server.Port()});
    Peer peer;
    peer.handler->StartQuickGame();
    // Peer and server take turns on this thread: what one sends is handled by the other in the
    // same or the next round. RunUntil would not do, as it frames the peers and leaves the server
    // standing.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            peer.Frame();
            server.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto until = Clock::now() + std::chrono::seconds(5);
    while (peer.NetworkObjects() < 1 && Clock::now() < until) step(1);
    ASSERT_TRUE(peer.InRoom());
    ASSERT_EQ(peer.NetworkObjects(), 1u);  // its own player, object 1
    platform::Vec3 at =
        peer.engine.GetScene().FindAll<net::NetworkObject>(true)[0]->GetTransform().Position();

    // Overwrites bytes of a properly encoded message, so that one value is wrong and the rest is
    // right. `at` counts from the first byte of the message, and the new bytes must fit within its
    // length: the point of RPC_Goal is the one byte at 3, the stick's x the four bytes from 8.
    auto patched = [](net::Message m, size_t at, std::vector<uint8_t> with) {
        auto bytes = Encoded(m);
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    using net::MsgId;
    const float two = 2.f;
    std::vector<uint8_t> twoBytes(4);
    // Copies the float as this machine stores it, so the patch relies on the wire format having
    // the same byte order.
    std::memcpy(twoBytes.data(), &two, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logged;  // what the log names; empty: decodes, and is ignored
    } cases[] = {
        {"unknown number", {200, 1, 2}, "unknown_message"},
        {"truncated", cut(Encoded(net::Make(MsgId::PlayerJoined, {3})), 2), "truncated"},
        {"trailing bytes",
         [] {
             // A valid message with one byte too many. It must be refused as a whole: were it
             // carried out, player 2 would leave and the count of active players would drop to 1.
             auto b = Encoded(net::Make(MsgId::PlayerLeft, {2}));
             b.push_back(0);
             return b;
         }(),
         "trailing_bytes"},
        {"a point of 4", patched(net::Make(MsgId::RPC_Goal, {1, 2, 0, 0}), 3, {4}),
         "point: out_of_range"},
        {"a stick beyond 1", patched(net::Make(MsgId::Input, {1u, 1, 0, 0.0, 0.0}), 8, twoBytes),
         "x: out_of_range"},
        {"bad UTF-8", patched(net::Make(MsgId::SceneSwitch, {"ab"}), 2, {0xff}), "bad_text"},
        {"a despawn of nothing", Encoded(net::Make(MsgId::Despawn, {77})), ""},
        {"a call to nothing", Encoded(net::Make(MsgId::RPC_GrabBall, {77})), ""},
        {"a snapshot of nothing",
         Encoded(net::Make(MsgId::Snapshot, {5u, 0u,
                                             std::vector<net::TransformEntry>{
                                                 {77, false, {1, 2, 3}, glm::quat(1, 0, 0, 0)}}})),
         ""},
        {"a second spawn of object 1",
         Encoded(net::Make(MsgId::Spawn, {1, 0, 2, 1, 0, 5.0, 5.0, 5.0, glm::quat(1, 0, 0, 0)})),
         ""},
    };
    std::vector<std::string> log;
    // The log is written to a local vector, so the capture has to be ended before this function
    // returns. Between here and that call there are only EXPECT checks, as an ASSERT would leave
    // early and skip it.
    platform::debuglog::Capture(&log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        server.SendRaw(c.bytes);
        step(10);
        // The same state is expected after each case, so the cases build on one another without a
        // new connection, and a message that did have an effect would show here.
        EXPECT_TRUE(peer.InRoom());
        EXPECT_EQ(peer.NetworkObjects(), 1u);
        EXPECT_EQ(
            peer.engine.GetScene().FindAll<net::NetworkObject>(true)[0]->GetTransform().Position(),
            at);
        EXPECT_EQ(peer.Runner()->ActivePlayers().size(), 2u);
        EXPECT_FALSE(peer.Runner()->IsSharedModeMasterClient());
        bool named = false;
        // Searching for the empty string succeeds on any line, so `named` says nothing for the
        // cases without an expected log entry; the check below leaves them out.
        for (const auto& l : log) named = named || l.find(c.logged) != std::string::npos;
        if (*c.logged) {
            EXPECT_TRUE(named) << c.logged;
        }
    }
    // A flood of spawns stops at the runner's bound.
    for (int id = 2; id < 100; ++id)
        server.Send(
            net::Make(MsgId::Spawn, {id, 0, 3, 1, 0, 0.0, 0.0, 0.0, glm::quat(1, 0, 0, 0)}));
    // The spawns are only queued until now and go out with the first Step. With object 1 there
    // would be 99 objects, more than the bound allows.
    step(20);
    EXPECT_EQ(peer.NetworkObjects(), net::NetworkRunner::kMaxObjects);
    EXPECT_TRUE(peer.InRoom());
    platform::debuglog::Capture(nullptr);
    peer.handler->CloseConnection();
    net::ServerAddress::Set({"127.0.0.1", net::kDefaultPort});
}

// The probe's answer, and not the mere address, opens the online controls. The last case has a
// server that would answer, so it shows that being offline alone keeps them closed.
TEST_F(NetworkHandlerTest, TheOnlineControlsOpenWhenTheServerAnswers) {
    struct Case {
        const char* what;
        bool offline;
        bool serverThere;
        bool open;
    } cases[] = {
        {"the server answers", false, true, true},
        {"nothing listens", false, false, false},
        {"offline", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is static and outlives the engine, so without this the first case's success
        // would carry over to the next.
        net::ServerProbe::Forget();
        net::ServerAddress::Set({"127.0.0.1", c.serverThere ? server_.port() : uint16_t{1}});
        platform::Reachability::ForceOffline(c.offline);
        Peer peer;
        auto& ui = peer.engine.GetScene().CreateObject("GameUI").AddComponent<GameUIController>();
        auto& probe = peer.engine.Service<net::ServerProbe>();
        probe.Start(1.f);
        // Waits for the probe to finish either way, answered or not; the check after it fails if
        // neither came within 3 s.
        RunUntil(
            {&peer}, [&] { return !probe.Waiting(); }, 3);
        EXPECT_FALSE(probe.Waiting());
        EXPECT_EQ(net::ServerProbe::Answered(), c.open);
        EXPECT_EQ(ui.MultiplayerOpen(), c.open);
        platform::Reachability::ForceOffline(false);
    }
    net::ServerProbe::Forget();
}

TEST(NetworkHandlerScenes, AHandlerThatOutlivesItsInterfaceShowsNothing) {
    OnlineAssets assets;
    // Being offline leads the start to the branch that shows a popup, which is the one that needs
    // the interface.
    platform::Reachability::ForceOffline(true);
    Peer peer;
    auto& uiObject = peer.engine.GetScene().CreateObject("GameUI");
    peer.handler->gameUIController = &uiObject.AddComponent<GameUIController>();
    // A scene change without a handler in the next scene: the interface goes, the handler stays.
    peer.engine.GetScene().Destroy(uiObject);
    peer.Frame();
    // The field turns null when its target is destroyed and does not keep the old address, so the
    // handler can test it before use.
    EXPECT_EQ(peer.handler->gameUIController, nullptr);
    peer.handler->StartQuickGame();
    // The start is refused as usual, just without a message.
    EXPECT_EQ(peer.Runner(), nullptr);
    platform::Reachability::ForceOffline(false);
}

// No server is started here: for a loopback host the answer does not depend on anything listening.
// It covers other addresses in 127.x.x.x, the name localhost and IPv6, and forced offline wins
// over all of these.
TEST(InternetStatus, ALoopbackServerIsReachableUnlessForcedOffline) {
    struct Case {
        const char* host;
        bool offline, reachable;
    } cases[] = {
        {"127.0.0.1", false, true}, {"127.1.2.3", false, true}, {"localhost", false, true},
        {"::1", false, true},       {"127.0.0.1", true, false}, {"localhost", true, false},
    };
    for (const Case& c : cases) {
        net::ServerAddress::Set({c.host, net::kDefaultPort});
        platform::Reachability::ForceOffline(c.offline);
        EXPECT_EQ(platform::Reachability::IsReachable(), c.reachable) << c.host << c.offline;
    }
    platform::Reachability::ForceOffline(false);
    net::ServerAddress::Set({"127.0.0.1", net::kDefaultPort});
}

}  // namespace
}  // namespace hr
