// The remote calls' handling as each peer of an online match runs it: the characters of a court
// scene are bound to live networked players that are in no room, and each handling is called
// as the message that carries it would call it, with the master client's flag or without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "characters/MatchScene.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "online/ClientPlayerController.h"
#include "online/NetworkPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace hr {
namespace {

using platform::Vec3;

// Bus events a handling may raise, counted.
struct Heard {
    int goals = 0, dunkStarts = 0, dunkDones = 0, blasts = 0, shots = 0, frees = 0;
    std::vector<float> santras;  // the camera's delay of each
    void Goal(int, Vec3, bool) { ++goals; }
    void Santra(float delay, bool, bool) { santras.push_back(delay); }
    void DunkStart(platform::Transform*, bool, bool) { ++dunkStarts; }
    void DunkDone() { ++dunkDones; }
    void Blast(platform::Transform*) { ++blasts; }
    void Shot(bool, int) { ++shots; }
    void Free() { ++frees; }
};

enum class Holder { nobody, a, b };

// The court with both characters; `a` is the player side: on the client peer the client's own.
struct OnlineCourt {
    explicit OnlineCourt(Holder holder) {
        auto& e = bus();
        e.OnGoal.Subscribe(&heard, &Heard::Goal);
        e.OnSantra.Subscribe(&heard, &Heard::Santra);
        e.OnDunkStart.Subscribe(&heard, &Heard::DunkStart);
        e.OnDunkDone.Subscribe(&heard, &Heard::DunkDone);
        e.OnPowerUpExplode.Subscribe(&heard, &Heard::Blast);
        e.OnPtsShoot.Subscribe(&heard, &Heard::Shot);
        e.OnFreeBall.Subscribe(&heard, &Heard::Free);
        // Taken offline, before the characters go online: online a grab waits for its message.
        if (holder != Holder::nobody) (holder == Holder::a ? s.a : s.b)->GrabBall();
    }
    void GoOnline(bool master) {
        for (CharacterManagerSC* c : {s.a, s.b}) {
            auto& link = s.engine.GetScene().CreateObject("NetworkPlayer");
            c->networkPlayer = &link.AddComponent<NetworkPlayer>();
            c->isServer = master;
        }
    }

    Heard heard;  // outlives the bus that calls it
    test::MatchScene s{test::SceneOptions{.court = true}};
};

// One thing a handling may change, read before and after it.
struct Fact {
    std::string name;
    std::function<bool(const OnlineCourt&)> read;
};

std::vector<Fact> Facts() {
    std::vector<Fact> facts;
    using CM = CharacterManagerSC;
    for (const char* who : {"a", "b"}) {
        auto pick = [who](const OnlineCourt& c) -> const CM& {
            return *(who[0] == 'a' ? c.s.a : c.s.b);
        };
        for (auto [name, flag] : std::initializer_list<std::pair<const char*, bool CM::*>>{
                 {"santra", &CM::santra},
                 {"santraStill", &CM::santraStill},
                 {"corner", &CM::corner},
                 {"dunking", &CM::dunking},
                 {"lighting", &CM::lighting},
                 {"explode", &CM::explode},
                 {"shootingStart", &CM::shootingStart},
                 {"shooting", &CM::shooting},
                 {"goal", &CM::goal},
                 {"cantGrab", &CM::cantGrab}})
            facts.push_back({std::string(who) + "." + name,
                             [pick, flag](const OnlineCourt& c) { return pick(c).*flag; }});
        facts.push_back({std::string(who) + ".running", [pick](const OnlineCourt& c) {
                             return pick(c).animator->GetFloat(Config::animatorMagnitude) > 0.f;
                         }});
        facts.push_back({std::string(who) + ".hasBall", [pick](const OnlineCourt& c) {
                             return pick(c).animator->GetFloat(Config::animatorBall) > 0.f;
                         }});
        // Triggers and bools of the body's animator.
        for (std::string_view p :
             {Config::animatorStealBall, Config::animatorCantStealBall, Config::animatorShootReady,
              Config::animatorLooseBall, Config::animatorDunk, Config::animatorSantra,
              Config::animatorSantraStill, Config::animatorSantraDone, Config::animatorCorner,
              Config::animatorCornerDone, Config::animatorLighting, Config::animatorExplode,
              Config::animatorGameOver, Config::animatorWin})
            facts.push_back(
                {std::string(who) + "." + std::string(p),
                 [pick, p](const OnlineCourt& c) { return pick(c).animator->GetBool(p); }});
    }
    auto ball = [](const OnlineCourt& c) -> const BallController& { return *c.s.ball; };
    facts.push_back({"held", [](const OnlineCourt& c) { return c.s.HeldShown(); }});
    facts.push_back({"owner.a", [=](const OnlineCourt& c) { return ball(c).owner == c.s.a; }});
    facts.push_back({"owner.b", [=](const OnlineCourt& c) { return ball(c).owner == c.s.b; }});
    facts.push_back({"ball.forced", [=](const OnlineCourt& c) { return ball(c).forced; }});
    facts.push_back(
        {"ball.netSound", [=](const OnlineCourt& c) { return ball(c).canPlayNetSound; }});
    facts.push_back(
        {"ball.rimSound", [=](const OnlineCourt& c) { return ball(c).canPlayHoopSound; }});
    facts.push_back({"ball.golden", [=](const OnlineCourt& c) { return ball(c).goldenBall; }});
    facts.push_back({"ball.inAir", [=](const OnlineCourt& c) { return ball(c).ballInAir; }});
    facts.push_back({"gameOver", [](const OnlineCourt&) { return GlobalVariables::gameOver; }});
    facts.push_back({"timeOut", [](const OnlineCourt&) { return GlobalVariables::timeOut; }});
    facts.push_back({"timer0", [](const OnlineCourt&) { return GlobalVariables::timer == 0.f; }});
    auto count = [](auto field) { return [field](const OnlineCourt& c) { return field(c) > 0; }; };
    facts.push_back(
        {"bus.grab", count([](const OnlineCourt& c) { return c.s.journal.grabs.size(); })});
    facts.push_back(
        {"bus.steal", count([](const OnlineCourt& c) { return c.s.journal.steals.size(); })});
    facts.push_back({"bus.cantSteal",
                     count([](const OnlineCourt& c) { return c.s.journal.cantSteals.size(); })});
    facts.push_back(
        {"bus.lock", count([](const OnlineCourt& c) { return c.s.journal.locks.size(); })});
    facts.push_back(
        {"bus.strike", count([](const OnlineCourt& c) { return c.s.journal.strikes.size(); })});
    facts.push_back({"bus.blast", count([](const OnlineCourt& c) { return c.heard.blasts; })});
    facts.push_back({"bus.goal", count([](const OnlineCourt& c) { return c.heard.goals; })});
    // The run celebration's camera waits longer than the still one's and the dunk's.
    for (float delay : {0.1f, 0.7f})
        facts.push_back(
            {"bus.santra@" + std::to_string(delay).substr(0, 3), [delay](const OnlineCourt& c) {
                 return std::count(c.heard.santras.begin(), c.heard.santras.end(), delay) > 0;
             }});
    facts.push_back(
        {"bus.dunkStart", count([](const OnlineCourt& c) { return c.heard.dunkStarts; })});
    facts.push_back(
        {"bus.dunkDone", count([](const OnlineCourt& c) { return c.heard.dunkDones; })});
    facts.push_back({"bus.shot", count([](const OnlineCourt& c) { return c.heard.shots; })});
    facts.push_back({"bus.freeBall", count([](const OnlineCourt& c) { return c.heard.frees; })});
    return facts;
}

// Each fact that changed, "+" when it became true, "-" when it became false, in fact order.
std::string Changes(const std::vector<Fact>& facts, const std::vector<bool>& before,
                    const OnlineCourt& c) {
    std::string out;
    for (size_t i = 0; i < facts.size(); ++i) {
        bool now = facts[i].read(c);
        if (now == before[i]) continue;
        if (!out.empty()) out += ' ';
        out += facts[i].name + (now ? "+" : "-");
    }
    return out;
}

// Every handling of a networked player's message, run on a court where both characters run,
// the ball is golden and in the air and the clock shows 30 s. `a` stands in its own half
// (the still celebration) unless the case puts it in the attacking half.
TEST(ClientBranches, EachHandlingChangesWhatItsPeerIsToldTo) {
    using CM = CharacterManagerSC;
    // clang-format off
    struct Case {
        const char* what;
        Holder holder;
        std::vector<bool CM::*> preset;  // of a, set before the handling
        float aZ;
        bool onB;  // the handling runs on the opponent's character
        void (*handle)(CM&);
        const char *onClient, *onMaster;
    } cases[] = {
        {"GrabBallRPC", Holder::nobody, {}, -4.f, false, [](CM& c) { c.GrabBallRPC(); },
         "a.hasBall+ held+ owner.a+ bus.grab+",
         "a.hasBall+ held+ owner.a+ bus.grab+"},
        {"TryToStealBallRPC", Holder::b, {}, -4.f, false, [](CM& c) { c.TryToStealBallRPC(); },
         "a.StealBall+",
         "a.StealBall+"},
        // The master client plays the holder's loss from the holder's own LooseBall.
        {"StealBallRPC", Holder::b, {}, -4.f, false, [](CM& c) { c.StealBallRPC(); },
         "a.running- b.hasBall- b.LooseBall+ held- bus.steal+",
         "a.running- held- bus.steal+"},
        {"CantStealBallRPC", Holder::b, {}, -4.f, false, [](CM& c) { c.CantStealBallRPC(); },
         "a.running- a.CantStealBall+ bus.cantSteal+",
         "a.running- a.CantStealBall+ bus.cantSteal+"},
        {"ShootReadyRPC", Holder::a, {}, -4.f, false, [](CM& c) { c.ShootReadyRPC(); },
         "a.shootingStart+ a.shooting+ a.running- a.ShootReady+",
         "a.shootingStart+ a.shooting+ a.running- a.ShootReady+"},
        // The master client's ball takes its shot flags from its own flight.
        {"ShootRPC", Holder::a, {&CM::shooting, &CM::goal}, -4.f, false,
         [](CM& c) { c.ShootRPC(3); },
         "a.shooting- a.goal- held- ball.forced+ ball.netSound+ ball.rimSound+ bus.shot+",
         "a.shooting- a.goal- held- bus.shot+"},
        {"GoalRPC from the own half, no golden ball", Holder::nobody, {}, -4.f, false,
         [](CM& c) { c.GoalRPC(2, 0, false); },
         "a.santra+ a.running- a.SantraStill+ b.corner+ b.running- b.Corner+ ball.golden- "
         "timeOut+ bus.goal+ bus.santra@0.1+",
         "ball.golden- bus.goal+"},
        {"GoalRPC from the attacking half, golden", Holder::nobody, {}, 4.f, false,
         [](CM& c) { c.GoalRPC(3, 0, true); },
         "a.santra+ a.running- a.Santra+ b.corner+ b.running- b.Corner+ timeOut+ bus.goal+ "
         "bus.santra@0.7+",
         "bus.goal+"},
        {"DunkStartRPC", Holder::a, {}, 4.f, false, [](CM& c) { c.DunkStartRPC(); },
         "a.dunking+ a.running- a.hasBall- a.Dunk+ b.running- timeOut+ bus.dunkStart+",
         "a.dunking+ a.running- a.hasBall- a.Dunk+ b.running- timeOut+ bus.dunkStart+"},
        {"DunkDoneRPC", Holder::nobody, {&CM::dunking}, 4.f, false,
         [](CM& c) { c.DunkDoneRPC(); },
         "a.santra+ a.dunking- a.running- a.Santra+ b.corner+ b.running- b.Corner+ timeOut+ "
         "bus.santra@0.1+ bus.dunkDone+",
         "a.dunking- bus.dunkDone+"},
        {"SantraDoneRPC", Holder::nobody, {&CM::santra, &CM::santraStill}, -4.f, false,
         [](CM& c) { c.SantraDoneRPC(); },
         "a.santra- a.santraStill- a.SantraDone+",
         "a.santra- a.santraStill- a.SantraDone+"},
        {"CornerDoneRPC", Holder::nobody, {&CM::corner}, -4.f, false,
         [](CM& c) { c.CornerDoneRPC(); },
         "a.corner- a.CornerDone+",
         "a.corner- a.CornerDone+"},
        // The master client decides the strike: the ball is knocked away there, and only there.
        {"LightingRPC", Holder::a, {}, -4.f, false, [](CM& c) { c.LightingRPC(); },
         "a.lighting+ a.running- a.hasBall- a.Lighting+ held- bus.strike+",
         "a.lighting+ a.cantGrab+ a.running- a.hasBall- a.Lighting+ held- owner.a- bus.lock+ "
         "bus.strike+ bus.freeBall+"},
        {"ExplodeRPC", Holder::a, {}, -4.f, false, [](CM& c) { c.ExplodeRPC(); },
         "a.explode+ a.running- a.hasBall- a.Explode+ held- bus.blast+",
         "a.explode+ a.running- a.hasBall- a.Explode+ held- bus.blast+"},
        // Told from the master client's side: 1, its player won, so the client's own lost.
        {"GameOverRPC(1) on the player side", Holder::nobody, {}, -4.f, false,
         [](CM& c) { c.GameOverRPC(1); },
         "a.running- a.GameOver+ ball.inAir- gameOver+ timer0+",
         "a.running- a.GameOver+ a.Win+"},
        {"GameOverRPC(2) on the player side", Holder::nobody, {}, -4.f, false,
         [](CM& c) { c.GameOverRPC(2); },
         "a.running- a.GameOver+ a.Win+ ball.inAir- gameOver+ timer0+",
         "a.running- a.GameOver+"},
        {"GameOverRPC(1) on the other side", Holder::nobody, {}, -4.f, true,
         [](CM& c) { c.GameOverRPC(1); },
         "b.running- b.GameOver+ b.Win+ ball.inAir- gameOver+ timer0+",
         "b.running- b.GameOver+"},
        // A draw: nobody celebrates; the client ends its match on the master client's word.
        {"GameOverRPC(0)", Holder::nobody, {}, -4.f, false, [](CM& c) { c.GameOverRPC(0); },
         "a.running- ball.inAir- gameOver+ timer0+",
         "a.running-"},
    };
    // clang-format on
    const std::vector<Fact> facts = Facts();
    for (const Case& c : cases)
        for (bool master : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.what << (master ? " on the master client" : " on the client peer"));
            OnlineCourt court(c.holder);
            test::MatchScene& s = court.s;
            s.a->mover->SetPosition({0.f, 0.f, c.aZ});
            for (bool CM::*flag : c.preset) s.a->*flag = true;
            for (CM* ch : {s.a, s.b}) ch->SetMovementAnimator(1.f);
            s.ball->goldenBall = true;
            s.ball->ballInAir = true;
            s.ball->forced = s.ball->canPlayNetSound = s.ball->canPlayHoopSound = false;
            GlobalVariables::timer = 30.f;
            court.GoOnline(master);
            ASSERT_TRUE(master ? s.a->OnlineMaster() : s.a->OnlineClient());
            // The still celebration belongs to a scorer at least as far from its hoop as from
            // the other.
            EXPECT_EQ(s.a->DistanceToMyHoop() >= s.a->DistanceToOppHoop(), c.aZ < 0.f);
            s.journal = {};
            court.heard = {};
            std::vector<bool> before;
            for (const Fact& f : facts) before.push_back(f.read(court));

            platform::Random::Seed(3);
            c.handle(c.onB ? *s.b : *s.a);

            EXPECT_EQ(Changes(facts, before, court), master ? c.onMaster : c.onClient);
        }
}

// The client's own character catches up with its networked player by at most 10 x dt a step;
// within reach it lands on it exactly, and stays there.
TEST(ClientPlayerFollower, CatchesUpWithoutOvershooting) {
    struct Case {
        float distance, dt;
        int steps;
        float left;  // distance to the networked player afterwards
    } cases[] = {
        {0.05f, 0.02f, 1, 0.f},  // well within one step
        {0.2f, 0.02f, 1, 0.f},   // exactly one step
        {0.3f, 0.02f, 1, 0.1f},  // one step short
        {1.f, 0.02f, 8, 0.f},    // five steps' way, then on the spot
        {0.5f, 0.2f, 1, 0.f},    // 10 x dt above 1: the turn is whole too
        {3.f, 0.1f, 2, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, dt " << c.dt << ", " << c.steps);
        platform::Engine engine;
        platform::Scene& scene = engine.GetScene();
        auto& net = scene.CreateObject("NetworkPlayer").AddComponent<NetworkPlayer>();
        const Vec3 from(1.f, 0.f, -2.f), dir = glm::normalize(Vec3(0.6f, 0.f, 0.8f));
        const Vec3 to = from + dir * c.distance;
        const platform::Quat turned = platform::EulerDegrees({0.f, 120.f, 0.f});
        net.GetTransform().SetPositionAndRotation(to, turned);
        auto& me = scene.CreateObject("Me");
        me.GetTransform().SetPosition(from);
        auto& follower = me.AddComponent<ClientPlayerController>();
        follower.networkPlayer = &net;

        for (int i = 0; i < c.steps; ++i) {
            follower.FixPosRot(c.dt);
            // Never past it: what is left lies on the same side all the way.
            EXPECT_GE(glm::dot(to - me.GetTransform().Position(), dir), -1e-6f) << "step " << i;
        }
        Vec3 at = me.GetTransform().Position();
        if (c.left == 0.f) {
            EXPECT_EQ(at, to);
        } else {
            EXPECT_NEAR(glm::distance(at, to), c.left, 1e-5f);
        }
        if (c.dt * 10.f >= 1.f) {
            EXPECT_NEAR(std::abs(glm::dot(me.GetTransform().Rotation(), turned)), 1.f, 1e-6f);
        }
    }
}

}  // namespace
}  // namespace hr
