// The online match's pieces on real networked objects: this process runs one phone's engine,
// the other phone is a scripted peer, and both meet through the real server on a free loopback
// port. One engine only, so every game component hears its own bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ball/BallController.h"
#include "characters/GrabBallTrigger.h"
#include "characters/HoopController.h"
#include "characters/MatchScene.h"
#include "characters/PointTrigger.h"
#include "flow/CourtSetupController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "online/BotRoom.h"
#include "online/NetworkBall.h"
#include "online/NetworkGameManager.h"
#include "online/NetworkPlayer.h"
#include "online/NetworkPowerUps.h"
#include "platform/assets/Scenes.h"
#include "platform/net/ServerAddress.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "powerups/PowerUps.h"
#include "presentation/CamController.h"
#include "presentation/crowd/PonponGirls.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

namespace net = platform::net;
using net::MsgId;
using net::ObjectKind;
using platform::Vec2;
using platform::Vec3;
using test::BotRoom;

// Each test opens a room on the server that the fixture started and then drives one of the two
// roles. On the master client the test acts on the court, checks the local result and reads with
// Take what the bot was sent; on the client peer the bot sends and the test pumps frames with Run
// until the effect shows. CourtInRoom and the structs built on it wire a bare court by hand, while
// OnlineScene loads the shipped level and lets the test announce the networked objects one at a
// time. The match state in GlobalVariables and the server address are shared by the whole process,
// so the fixture sets and restores them around each test.
class OnlineRoom : public test::OnShippedAssets<> {
protected:
    void SetUp() override {
        OnShippedAssets::SetUp();
        // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test tries to
        // join a server that did not start or has no port.
        ASSERT_TRUE(server_.running());
        ASSERT_NE(server_.port(), 0);
        net::ServerAddress::Set({"127.0.0.1", server_.port()});
    }
    // The engines and rooms are locals of the test bodies, so they are already gone when this
    // runs. What outlives them is process-wide: the address, the multiPlayer flag that tests raise
    // by hand, and the handle to the last room's ball.
    void TearDown() override {
        OnShippedAssets::TearDown();
        net::ServerAddress::Set({"127.0.0.1", net::kDefaultPort});
        GlobalVariables::multiPlayer = false;
        GlobalVariables::networkBall = nullptr;
    }
    uint16_t Port() const { return server_.port(); }
    // A room name of its own for every room a test opens.
    std::string NextRoom() { return "room" + std::to_string(++rooms_); }

    test::ServerProcess server_;
    // Raised before use, so the first room is "room1". The count starts over in every test, which
    // does no harm because every test has its own server as well.
    int rooms_ = 0;
};

// A court with both characters, whose engine is in a room with the bot.
struct CourtInRoom {
    CourtInRoom(uint16_t port, bool master, const std::string& name)
        : room(s.engine, port, master, name) {}
    // The order of these two members matters: the room is built on the scene's engine, so the
    // scene must be constructed first and destroyed last.
    test::MatchScene s;
    BotRoom room;
};

struct Rounding {
    // The value handed to the call and the one read at the other end, to three decimals: 2.0006 is
    // 2000.6 thousandths, which becomes 2001, and 0.0004 is 0.4 thousandths, which becomes 0.
    double sent, arrives;
};
constexpr Rounding kRoundings[] = {
    {2.0006, 2.001},
    {0.0004, 0.0},
    {2.0005, 2.001},  // a half goes away from zero
    {7.25, 7.25},
};

// The same value goes through the time, the position and the timer. The sender's own state must
// equal it exactly, while each field of the message must hold the rounded one.
TEST_F(OnlineRoom, TheBallsDeactivationArrivesToTheThousandthWhileTheSenderKeepsItsOwn) {
    CourtInRoom c(Port(), true, NextRoom());
    ASSERT_TRUE(c.room.ready) << server_.Stderr();
    // No online flow runs on this bare court, so the test itself says that the match is an online
    // one.
    GlobalVariables::multiPlayer = true;
    ASSERT_NE(GlobalVariables::networkBall.Get(), nullptr);
    for (const Rounding& r : kRoundings) {
        SCOPED_TRACE(r.sent);
        const auto v = static_cast<float>(r.sent);
        GlobalVariables::timer = v;
        c.s.ball->DeactivateBall(v, Vec3(v, -v, v));
        EXPECT_EQ(c.s.ball->activatePosition, Vec3(v, -v, v));
        EXPECT_EQ(GlobalVariables::timer, v);
        std::optional<net::Message> m = c.room.Take(MsgId::RPC_DeactivateBall);
        ASSERT_TRUE(m);
        for (const char* field :
             {"deactivateTime", "ballActivatePosition.x", "timer", "ballActivatePosition.z"})
            EXPECT_DOUBLE_EQ(m->Field(field).number, r.arrives) << field;
        // y was sent negative, which shows that rounding is the same on both sides of zero:
        // -2.0005 arrives as -2.001. For 0.0004 this compares with -0.0, which EXPECT_DOUBLE_EQ
        // takes as equal to 0.0.
        EXPECT_DOUBLE_EQ(m->Field("ballActivatePosition.y").number, -r.arrives);
    }
}

TEST_F(OnlineRoom, TheClientPeersBallGoesOutOfPlayOnlyAtTheMasterClientsWord) {
    CourtInRoom c(Port(), false, NextRoom());
    ASSERT_TRUE(c.room.ready) << server_.Stderr();
    GlobalVariables::multiPlayer = true;
    // Done by hand here; in the full scene the match set-up leaves the client peer's ball in this
    // state, as the test of the four announcements checks.
    c.s.ball->SetPasif(true);
    const uint16_t ball = c.room.Find(ObjectKind::Ball)->Id();
    for (const Rounding& r : kRoundings) {
        SCOPED_TRACE(r.sent);
        // Its own request goes nowhere and changes nothing.
        GlobalVariables::timer = 9.f;
        // The position (5, 5, 5) occurs in no case, so finding it on the ball could only come from
        // this local request.
        c.s.ball->DeactivateBall(1.f, Vec3(5.f));
        EXPECT_NE(c.s.ball->activatePosition, Vec3(5.f));

        // After the object's id come five values, and the minus marks the y of the position, as in
        // the master client's own call above.
        c.room.bot->Send(net::Make(MsgId::RPC_DeactivateBall,
                                   {unsigned{ball}, r.sent, r.sent, -r.sent, r.sent, r.sent}));
        const auto want = static_cast<float>(r.arrives);
        // The timer was set to 9, which no case sends, so this turns true only once the bot's
        // message has been applied. The position came in the same message and needs no wait of its
        // own.
        EXPECT_TRUE(c.room.Run([&] { return GlobalVariables::timer == want; }));
        EXPECT_EQ(c.s.ball->activatePosition, Vec3(want, -want, want));
    }
    // Covers all four local requests at once: had one of them gone out, the bot would have heard
    // it by now or within this wait.
    EXPECT_TRUE(c.room.Take(MsgId::RPC_DeactivateBall, 0.3f) == std::nullopt);
}

// Who takes a power-up and who holds the ball, as the flags of the pick-up say it and as each
// peer reads them: the master client as they are, the client peer with the sides swapped.
enum class Side { nobody, own, opp };
// The first two fields are what goes over the wire, always told from the master client's point of
// view; the four sides are what each peer should make of them.
struct Pick {
    bool player;
    // 0 is nobody, 1 the master client's character and 2 the client's.
    int ballOwner;
    Side masterTaker, masterHolder, clientTaker, clientHolder;
};
// All six pairs of taker and holder. The client columns are the master columns with own and opp
// exchanged, and nobody stays nobody.
constexpr Pick kPicks[] = {
    {true, 0, Side::own, Side::nobody, Side::opp, Side::nobody},
    {false, 0, Side::opp, Side::nobody, Side::own, Side::nobody},
    // The master client's own character takes it while the client's holds the ball.
    {true, 2, Side::own, Side::opp, Side::opp, Side::own},
    {false, 1, Side::opp, Side::own, Side::own, Side::opp},
    {true, 1, Side::own, Side::own, Side::opp, Side::opp},
    {false, 2, Side::opp, Side::opp, Side::own, Side::own},
};

// The court's power-ups wired to the networked ones, with the lightning on the court: it
// strikes whoever holds the ball, which shows who that is.
struct PowerUpsInRoom : CourtInRoom {
    PowerUpsInRoom(uint16_t port, bool master, const std::string& name)
        : CourtInRoom(port, master, name) {
        auto& made = platform::Resources::Instantiate(s.engine.GetScene(), "PowerUps");
        powerUps = made.Get<PowerUps>();
        net = room.Get<NetworkPowerUps>(ObjectKind::PowerUps);
        // Leaves lighting at -1, so the tests' check that it is at least 0 stops them before they
        // use a null pointer.
        if (!powerUps || !net) return;
        // Linked both ways, so that a pick-up on the court can go out to the room and one that
        // comes in can reach the court.
        powerUps->NetworkSetup(net, master);
        net->powerUps = powerUps;
        for (size_t i = 0; i < powerUps->powerUpSetups.size(); ++i)
            if (powerUps->powerUpSetups[i].powerUpType == PowerUpType::lighting)
                lighting = static_cast<int>(i);
    }
    // Own is s.a and opp is s.b in either role, as seen from this phone. The swap between the
    // peers is therefore in the table alone, not here.
    CharacterManagerSC* Of(Side side) const {
        return side == Side::own ? s.a : side == Side::opp ? s.b : nullptr;
    }
    // Puts the court back to where a power-up lies untaken. Without it the strike of one case
    // would still show in the next, as a raised lighting flag or as a character that cannot grab
    // the ball.
    void Lay() {
        for (CharacterManagerSC* c : {s.a, s.b}) {
            c->lighting = false;
            c->CancelCantGrab();
        }
        s.ball->lightingBall = false;  // a charged ball would strike whoever takes it
        powerUps->currentSpawnedPowerUp = PowerUpType::lighting;
        powerUps->ind = lighting;
        // The client peer's test waits for this to become non-null; a user left from the case
        // before would end that wait at once.
        powerUps->currentPowerUpUser = nullptr;
    }
    // The strike tells who was taken for the holder: with side nobody both lighting flags must
    // stay false, otherwise exactly one is raised.
    void ExpectTakenBy(Side taker, Side holder) const {
        EXPECT_EQ(powerUps->currentPowerUpUser, Of(taker));
        EXPECT_EQ(powerUps->currentSpawnedPowerUp, PowerUpType::none);
        EXPECT_EQ(s.a->lighting, holder == Side::own);
        EXPECT_EQ(s.b->lighting, holder == Side::opp);
    }

    PowerUps* powerUps = nullptr;
    NetworkPowerUps* net = nullptr;
    int lighting = -1;
};

TEST_F(OnlineRoom, TheMasterClientTakesItsOwnPickUpAsItSaysIt) {
    PowerUpsInRoom c(Port(), true, NextRoom());
    ASSERT_TRUE(c.room.ready) << server_.Stderr();
    ASSERT_GE(c.lighting, 0);
    for (const Pick& p : kPicks) {
        SCOPED_TRACE(testing::Message() << p.player << "/" << p.ballOwner);
        c.Lay();
        // The ball may still be held from the case before, so it is freed first; the owner is then
        // asserted, because the expected strike means nothing if the grab did not take.
        c.s.ball->FreeBall();
        if (p.ballOwner) (p.ballOwner == 1 ? c.s.a : c.s.b)->GrabBall();
        ASSERT_EQ(c.s.ball->owner, p.ballOwner == 0 ? nullptr : p.ballOwner == 1 ? c.s.a : c.s.b);

        c.powerUps->PickPowerUp(p.player ? c.s.a : c.s.b);

        // Checked with no frame run in between: the master client applies its pick-up within the
        // call and does not wait for the server.
        c.ExpectTakenBy(p.masterTaker, p.masterHolder);
        std::optional<net::Message> m = c.room.Take(MsgId::RPC_PickPowerUp);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Int("_player"), p.player ? 1 : 0);
        EXPECT_EQ(m->Int("_ballOwner"), p.ballOwner);
    }
}

// The bot plays the master client here. With _player 0 and _ballOwner 1, the taker is this phone's
// own character s.a, and the holder is the bot's, which is s.b on this court.
TEST_F(OnlineRoom, TheClientPeerReadsThePickUpWithTheSidesSwapped) {
    PowerUpsInRoom c(Port(), false, NextRoom());
    ASSERT_TRUE(c.room.ready) << server_.Stderr();
    ASSERT_GE(c.lighting, 0);
    const uint16_t id = c.room.Find(ObjectKind::PowerUps)->Id();
    for (const Pick& p : kPicks) {
        SCOPED_TRACE(testing::Message() << p.player << "/" << p.ballOwner);
        c.Lay();
        c.room.bot->Send(
            net::Make(MsgId::RPC_PickPowerUp, {unsigned{id}, p.player ? 1 : 0, p.ballOwner}));
        // Nobody is made to grab the ball on this side, so the holder that gets struck has to come
        // from the message's flag.
        ASSERT_TRUE(c.room.Run([&] { return c.powerUps->currentPowerUpUser != nullptr; }));
        c.ExpectTakenBy(p.clientTaker, p.clientHolder);
    }
}

// The master client's two networked players, each bound to a character of the court.
struct PlayersInRoom : CourtInRoom {
    // Events name a character, not a networked player, so each player is bound to its character to
    // tell whether a lock is meant for it. If either player is not found nothing is bound, and the
    // tests assert both pointers first.
    explicit PlayersInRoom(uint16_t port, const std::string& name) : CourtInRoom(port, true, name) {
        own = room.Get<NetworkPlayer>(ObjectKind::Player, true);
        opp = room.Get<NetworkPlayer>(ObjectKind::Player, false);
        if (!own || !opp) return;
        own->characterManagerSC = s.a;
        opp->characterManagerSC = s.b;
    }
    // The calls the bot was sent since the last time: a call the master client makes now
    // comes after all of them on the reliable channel.
    std::vector<net::Message> SentSoFar() {
        // This call serves as a fence. Once the bot has heard it, everything sent earlier has been
        // heard too, so an empty result means that nothing was sent, not that it is still on its
        // way.
        room.Get<NetworkPowerUps>(ObjectKind::PowerUps)->RPC_RemoveSpawnedPowerUp(false);
        std::vector<net::Message> out;
        bool fenced = room.Run([&] {
            for (const net::Message& m : room.heard)
                if (m.id == MsgId::RPC_RemoveSpawnedPowerUp) return true;
            return false;
        });
        EXPECT_TRUE(fenced);
        // Empties the list from the front up to and including the fence, which is not returned.
        // Anything behind the fence stays for the next call.
        while (!room.heard.empty()) {
            net::Message m = std::move(room.heard.front());
            room.heard.erase(room.heard.begin());
            if (m.id == MsgId::RPC_RemoveSpawnedPowerUp) break;
            out.push_back(std::move(m));
        }
        return out;
    }

    NetworkPlayer* own = nullptr;
    NetworkPlayer* opp = nullptr;
};

// Raises the two lock events with nobody, with the own character and with the other's, and checks
// both the local flags and the wire. Locking nobody reaches both players and tells the bot "1";
// unlocking nobody leaves both locked and sends nothing.
TEST_F(OnlineRoom, ALockOfNobodyLocksEveryNetworkedPlayerAnUnlockOfNobodyNone) {
    PlayersInRoom c(Port(), NextRoom());
    ASSERT_TRUE(c.room.ready && c.own && c.opp) << server_.Stderr();
    enum Who { nobody, own, opp };
    struct Case {
        bool lock;
        Who who;
        bool before, ownAfter, oppAfter;
        const char* botTold;  // the _locked values the bot's player was sent
    } cases[] = {
        {true, nobody, false, true, true, "1"},
        {false, nobody, true, true, true, ""},
        {true, opp, false, false, true, "1"},
        {false, opp, true, true, false, "0"},
        // The master client's own player is told on this phone, not on the wire.
        {true, own, false, true, false, ""},
        {false, own, true, false, true, ""},
    };
    EventBus& e = c.s.engine.Service<EventBus>();
    // Throws away what the opening of the room has sent, so that the first case sees only its own
    // calls.
    c.SentSoFar();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.lock ? "lock " : "unlock ") << k.who);
        // In every case the starting value is the opposite of what the event asks for, so a player
        // that is left alone shows it by keeping its old value.
        c.own->locked = c.opp->locked = k.before;
        CharacterManagerSC* who = k.who == own ? c.s.a : k.who == opp ? c.s.b : nullptr;
        if (k.lock)
            e.OnLockControls.Raise(who);
        else
            e.OnLockControlsDone.Raise(who);
        EXPECT_EQ(c.own->locked, k.ownAfter);
        EXPECT_EQ(c.opp->locked, k.oppAfter);
        // The values are strung together, so a lock sent twice would read "11" and fail against
        // "1": the number of messages is checked along with their content.
        std::string told;
        for (const net::Message& m : c.SentSoFar())
            if (m.id == MsgId::RPC_Locked) {
                EXPECT_EQ(m.Object(), c.opp->Net()->Id());
                told += std::to_string(m.Int("_locked"));
            }
        EXPECT_EQ(told, k.botTold);
    }
}

// A player that lost its place on the event bus when made inactive, and did not take it up again,
// would keep locked at false here. A lock of nobody is meant for both, so one event tests the
// cycled player and the untouched one together.
TEST_F(OnlineRoom, ANetworkedPlayerMadeActiveAgainHearsTheLocksAgain) {
    PlayersInRoom c(Port(), NextRoom());
    ASSERT_TRUE(c.room.ready && c.own && c.opp) << server_.Stderr();
    EventBus& e = c.s.engine.Service<EventBus>();
    struct Case {
        bool ownCycled;  // else the bot's player is made inactive and active again
    } cases[] = {{true}, {false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ownCycled ? "own player" : "the other's player");
        NetworkPlayer* cycled = k.ownCycled ? c.own : c.opp;
        cycled->Object().SetActive(false);
        cycled->Object().SetActive(true);
        c.own->locked = c.opp->locked = false;
        e.OnLockControls.Raise(nullptr);
        EXPECT_TRUE(c.own->locked);
        EXPECT_TRUE(c.opp->locked);
    }
}

// The magnitude compared is the squared length, so a bound of 0.1 is a stick pushed about 0.316 of
// the way. The cases sit on both sides of it: 0.3 alone gives 0.09 and must not move the body,
// while 0.3 with 0.1 gives 0.1 and must.
TEST_F(OnlineRoom, TheMasterClientMovesAPlayerFromAMagnitudeOfOneTenthUnlessItIsLocked) {
    PlayersInRoom c(Port(), NextRoom());
    ASSERT_TRUE(c.room.ready && c.own && c.opp) << server_.Stderr();
    auto& camera = c.s.engine.GetScene().CreateObject("Camera");
    camera.AddComponent<platform::Camera>().isMain = true;
    // Unbound: the character would take the input too, and this is the networked body alone.
    c.opp->characterManagerSC = nullptr;
    // Each case starts the other body at z = -3, seven units from here, so the two do not push
    // each other.
    c.own->GetTransform().SetPosition({0.f, 0.f, 4.f});
    struct Case {
        Vec2 stick;  // the magnitude is its squared length
        bool locked, moves;
    } cases[] = {
        {{1.f, 0.f}, false, true},          {{1.f, 0.f}, true, false},
        {{0.3f, 0.1f}, false, true},         // 0.09 + 0.01: exactly 0.1
        {{0.316227764f, 0.f}, false, true},  // the float whose square is 0.1
        {{0.3f, 0.f}, false, false},         // 0.09
        {{0.f, -0.3f}, false, false},
    };
    // Runs on through all the cases and never starts over, so each record the bot sends is newer
    // than the one before.
    uint32_t tick = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.stick.x << "," << k.stick.y << (k.locked ? " locked" : ""));
        c.opp->locked = k.locked;
        // The stick stays as the last record said until the next one comes.
        net::InputRecord got;
        // A new record is sent on every try until the player reads back this case's stick;
        // measuring earlier could still show the stick of the case before.
        ASSERT_TRUE(c.room.Run([&] {
            c.room.BotInput(tick++, k.stick);
            return c.opp->GetInput(got) && got.input == k.stick;
        }));
        // Clear of the master client's own player, which spawned on the same spot.
        platform::Transform& body = c.opp->GetTransform();
        const Vec3 start(0.f, 0.f, -3.f);
        // Set back only now, because the body may have moved while the record was on its way. The
        // velocity is cleared too, or a case that must stand still could coast on the speed of the
        // last one.
        body.SetPosition(start);
        c.opp->rgBody->SetVelocity(Vec3(0.f));
        // Real time, not frames: the input has to travel through the server while the body is
        // being watched.
        const auto until = BotRoom::Clock::now() + std::chrono::milliseconds(400);
        c.room.Run([&] {
            c.room.BotInput(tick++, k.stick);  // input keeps coming
            return BotRoom::Clock::now() > until;
        });
        // Only the ground plane counts, so a body that settles or drops a little in height is not
        // taken for one that moved.
        Vec3 at = body.Position() - start;
        float moved = glm::length(Vec2(at.x, at.z));
        if (k.moves) {
            EXPECT_GT(moved, 0.01f);
        } else {
            EXPECT_LT(moved, 1e-4f);
        }
    }
}

// One phone's online scene, as shipped, its four networked objects made in a room with the bot
// and announced to the set-up by the test in the order a case gives.
class OnlineScene {
public:
    // The name "Kim" and look 2 are set before the level loads, and the test of the client's look
    // and name expects them back in the message. The look is set after ResetMatch, so the reset
    // cannot undo it.
    OnlineScene(uint16_t port, bool master, const std::string& name) : engine(Options(dir)) {
        engine.Settings()->SetString(Config::PP_Username, "Kim");
        GlobalVariables::ResetMatch();
        GlobalVariables::playerCharacterInd = 2;
        platform::Scenes::Load(engine, "LevelNetwork");
        // Gives the load at most 30 frames, half a second of simulated time, to put the level in
        // place.
        for (int i = 0; i < 30 && engine.GetScene().Name() != "LevelNetwork"; ++i)
            engine.Tick(1.f / 60.f);
        manager = engine.GetScene().Find<NetworkGameManager>(true);
        room.emplace(engine, port, master, name);
        // Tells the set-up which role this phone has. It comes before any announcement, since
        // those are left to the test.
        if (manager && room->ready) engine.Service<EventBus>().OnNetworkSceneLoaded.Raise(master);
    }
    // To be asserted before Announce, which uses the room's objects without checking that they
    // were found.
    bool Ready() const { return manager && room->ready; }
    // O: this phone's own player, P: the other's, B: the ball, U: the power-ups.
    void Announce(char what) {
        EventBus& e = engine.Service<EventBus>();
        switch (what) {
            case 'O':
            case 'P':
                e.OnNetworkPlayerSpawned.Raise(
                    room->Get<NetworkPlayer>(ObjectKind::Player, what == 'O'), what == 'O');
                break;
            case 'B':
                // The ball is announced by its transform, unlike the players and the power-ups,
                // which are passed as their network components.
                e.OnNetworkBallSpawned.Raise(&room->Find(ObjectKind::Ball)->GetTransform());
                break;
            case 'U':
                e.OnNetworkPowerUpsSpawned.Raise(room->Get<NetworkPowerUps>(ObjectKind::PowerUps));
                break;
        }
    }
    // Counts the court's own ball. The networked one is in the room before the first announcement
    // and is not what this looks for.
    size_t Balls() { return engine.GetScene().FindAll<BallController>(true).size(); }

    // The engine keeps its data in this directory, so the directory is declared first and outlives
    // it. The room comes last: it is made once the level has been loaded and goes before the
    // engine does.
    test::TempDir dir;
    platform::Engine engine;
    NetworkGameManager* manager = nullptr;
    std::optional<BotRoom> room;

private:
    // Static because it runs in the constructor's initializer list, before the object is complete.
    // The fixed seed gives every phone the same random numbers.
    static platform::EngineOptions Options(const test::TempDir& d) {
        platform::EngineOptions o;
        o.dataDir = d.Path();
        o.seed = 5;
        o.seeded = true;
        return o;
    }
};

// In the four orders each of the objects comes last once, so no single announcement can be the one
// that makes the ball. Both roles go through all four.
TEST_F(OnlineRoom, TheBallIsMadeByTheFourthAnnouncementWhateverTheOrder) {
    struct Case {
        bool master;
        const char* order;
    } cases[] = {
        {true, "OPBU"},  {true, "BUOP"},  {true, "UPOB"},  {true, "PBUO"},
        {false, "OPBU"}, {false, "BUOP"}, {false, "UPOB"}, {false, "PBUO"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.order << (k.master ? " on the master client" : " on the client peer"));
        // Made inside the loop, so the engine and room of one case are gone before the next case
        // makes its own.
        OnlineScene phone(Port(), k.master, NextRoom());
        ASSERT_TRUE(phone.Ready()) << server_.Stderr();
        for (int i = 0; i < 4; ++i) {
            // Expecting none before each announcement and exactly one after the fourth rules out
            // both a ball made too early and a second one.
            EXPECT_EQ(phone.Balls(), 0u) << "before announcement " << i + 1;
            phone.Announce(k.order[i]);
        }
        ASSERT_EQ(phone.Balls(), 1u);
        EXPECT_TRUE(phone.manager->Ready());
        BallController* ball = GlobalVariables::ballController.Get();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->pasif, !k.master);
    }
}

// How far a rotation is from a turn about the vertical, in degrees.
float OffTurn(platform::Quat q, float yawDegrees) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and q
    // and -q are the same rotation, hence the absolute value. An unturned object measured against
    // 180 degrees gives 0, so acos gives 90 and the result is 180.
    float d = std::abs(glm::dot(q, platform::EulerDegrees({0.f, yawDegrees, 0.f})));
    // Rounding can lift the dot product just above 1, where acos gives NaN and the comparison
    // would fail for a perfect match.
    return glm::degrees(2.f * std::acos(std::min(d, 1.f)));
}

// The turn is looked for on the topmost object, so it does not matter how deep the controller sits
// in its hierarchy.
platform::Transform& RootOf(platform::Transform& t) {
    platform::Transform* r = &t;
    while (r->Parent()) r = r->Parent();
    return *r;
}

TEST_F(OnlineRoom, TheClientPeerSeesTheCourtFromTheOtherEnd) {
    struct Case {
        bool master;
        float turn;  // of the court, the camera rig and the cheerleaders
    } cases[] = {{true, 0.f}, {false, 180.f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.master ? "master client" : "client peer");
        OnlineScene phone(Port(), k.master, NextRoom());
        ASSERT_TRUE(phone.Ready()) << server_.Stderr();
        for (char what : std::string_view("OPBU")) phone.Announce(what);
        CourtSetupController* court = phone.manager->courtSetupController;
        ASSERT_TRUE(court && phone.manager->camController && court->powerUpSpawnPointsHolder);
        EXPECT_LT(OffTurn(RootOf(court->GetTransform()).Rotation(), k.turn), 0.01f);
        EXPECT_LT(OffTurn(RootOf(phone.manager->camController->GetTransform()).Rotation(), k.turn),
                  0.01f);
        auto* girls = phone.engine.GetScene().Find<PonponGirls>(true);
        ASSERT_NE(girls, nullptr);
        EXPECT_LT(OffTurn(girls->GetTransform().Rotation(), k.turn), 0.01f);
        // Turned once more in the turned court: the spawn points lie where the master's do.
        platform::Transform& spawns = *court->powerUpSpawnPointsHolder;
        // On the client peer the holder's own 180 degrees and the court's 180 add up to 360, which
        // is a world rotation of 0, the same as on the master client.
        EXPECT_LT(OffTurn(spawns.LocalRotation(), k.turn), 0.01f);
        EXPECT_LT(OffTurn(spawns.Rotation(), 0.f), 0.01f);
    }
}

TEST_F(OnlineRoom, OnTheClientPeerNoGrabOrPointZoneIsLeftToFire) {
    struct Case {
        bool master, zones;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.master ? "master client" : "client peer");
        OnlineScene phone(Port(), k.master, NextRoom());
        ASSERT_TRUE(phone.Ready()) << server_.Stderr();
        for (char what : std::string_view("POUB")) phone.Announce(what);
        phone.manager->StartTheMatch();
        ASSERT_TRUE(phone.manager->Started());
        // One frame passes before anything is counted, so that what the start of the match leaves
        // for the next frame has been done.
        phone.room->Frame();
        platform::Scene& scene = phone.engine.GetScene();
        for (CharacterManagerSC* c :
             {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()}) {
            ASSERT_NE(c, nullptr);
            // The characters' zones are gone altogether on the client peer: the pointers are null
            // and the scene holds none. The zones of the court and the hoops, checked further
            // down, still exist there and are only inactive.
            EXPECT_EQ(c->grabBallTrigger != nullptr, k.zones);
            EXPECT_EQ(c->pointTrigger != nullptr, k.zones);
        }
        // One zone for each of the two characters.
        EXPECT_EQ(scene.FindAll<GrabBallTrigger>(true).size(), k.zones ? 2u : 0u);
        EXPECT_EQ(scene.FindAll<PointTrigger>(true).size(), k.zones ? 2u : 0u);
        CourtSetupController* court = phone.manager->courtSetupController;
        ASSERT_NE(court, nullptr);
        for (HoopController* hoop : {court->playerHoopController, court->npcHoopController}) {
            ASSERT_TRUE(hoop && hoop->trigger);
            EXPECT_EQ(hoop->trigger->Object().ActiveSelf(), k.zones);
        }
        for (platform::SceneObject* zone :
             {court->playerPoint2Collider, court->npcPoint2Collider, court->playerPoint5Collider,
              court->npcPoint5Collider}) {
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(zone->ActiveSelf(), k.zones);
        }
    }
}

// Two of the orders bring the own player before the other's and two the other way round. The
// message must go out in each, addressed to the own player's object.
TEST_F(OnlineRoom, TheClientPeerSendsItsLookAndNameOnItsOwnPlayerWhicheverComesSecond) {
    for (const char* order : {"OPBU", "POBU", "BOUP", "UPBO"}) {
        SCOPED_TRACE(order);
        OnlineScene phone(Port(), false, NextRoom());
        ASSERT_TRUE(phone.Ready()) << server_.Stderr();
        for (char what : std::string_view(order)) phone.Announce(what);
        std::optional<net::Message> info = phone.room->Take(MsgId::RPC_ClientInfo);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->Object(), phone.room->Find(ObjectKind::Player, true)->Id());
        EXPECT_EQ(info->Int("charId"), 2);
        EXPECT_EQ(info->Text("userName"), "Kim");
        // The look and name go out once: no later announcement may send them again.
        EXPECT_EQ(phone.room->Take(MsgId::RPC_ClientInfo, 0.3f), std::nullopt);
    }
}

}  // namespace
}  // namespace hr
