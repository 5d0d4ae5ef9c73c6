/*
 * Runs the NPC in a simulated court and checks which state an event puts it in, where its agent is
 * sent, and when it decides, shoots or goes for a power-up. The tests raise events on the shared
 * bus or set controller fields directly, advance the simulation, and then read state, destination
 * and body position. The usual order is event first, then placement, then DecideNextStep with
 * Steps(1), which yields one decision without waiting for the interval. Some tables share one
 * Court between cases, so a case there must not leave the NPC waiting in its shooting routine
 * unless it is the last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ai/NpcScene.h"
#include "characters/HoopController.h"
#include "characters/PositionLimitController.h"
#include "foundation/Utilities.h"

namespace hr {
namespace {

using platform::Transform;
using platform::Vec3;
using test::NpcScene;

// Height is left out because the ball's centre is at y = 0.125 while characters are placed at y =
// 0; a full 3D distance would fail the 0.02 tolerances used below.
float Flat(Vec3 a, Vec3 b) {
    return Utilities::CalculateDistance2D(a, b);
}

// Compares addresses, so a different transform at the same position does not count as contained.
bool Contains(const std::vector<Transform*>& v, const Transform* t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}

// Both characters where the test wants them: the NPC in the middle of its attacking half, far
// from every shooting spot; the player out of its way and away from the ball.
struct Court : NpcScene {
    Court() {
        PutPlayer(kPlayerAside);
        PutNpc(kNpcMiddle);
        Steps(1);
    }
    Vec3 Hoop() const { return b->myHoopController->GetTransform().Position(); }
    Vec3 Destination() const { return npc->agent->Destination(); }
    // The shooting routine has taken over.
    bool Shooting() const { return npc->wait && npc->agent->speed == 0.f; }

    static constexpr Vec3 kPlayerAside{3.5f, 0.f, 6.f};
    static constexpr Vec3 kNpcMiddle{0.f, 0.f, 0.5f};
};

// Before any ball event the state is None, and decisions made in that state must not give the
// agent a destination. Each of the three events must then start the chase on its own.
TEST(NPCController, StandsStillUntilTheFirstBallEvent) {
    Court s;
    Vec3 start = s.NpcBody().Position();
    s.Steps(100);  // two seconds of empty decisions
    EXPECT_EQ(s.npc->npcState, NPCState::None);
    EXPECT_FALSE(s.npc->agent->HasDestination());
    EXPECT_LT(Flat(s.NpcBody().Position(), start), 1e-3f);

    struct Case {
        const char* event;
        std::function<void()> raise;
    } cases[] = {
        {"OnFreeBall", [] { bus().OnFreeBall.Raise(); }},
        {"OnBallActive", [] { bus().OnBallActive.Raise(); }},
        {"OnBallShootTrail", [] { bus().OnBallShootTrail.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The state is put back by hand so that ChaseBall below can only come from this case's
        // event, not from the one before it.
        s.npc->npcState = NPCState::None;
        Vec3 ballAt{-2.f, 0.125f, -2.f};
        s.PutNpc(Court::kNpcMiddle);
        s.PlaceBall(ballAt);
        c.raise();
        EXPECT_EQ(s.npc->npcState, NPCState::ChaseBall);
        EXPECT_FLOAT_EQ(s.npc->numeratorUpdateTime, 0.1f);
        // Twelve steps are 0.24 s, enough for a decision at the 0.1 s interval and for the body to
        // get at least 0.3 m closer to the ball.
        s.Steps(12);
        EXPECT_LT(Flat(s.Destination(), ballAt), 0.02f);
        EXPECT_LT(Flat(s.NpcBody().Position(), ballAt), Flat(Court::kNpcMiddle, ballAt) - 0.3f);
    }
}

// Covers the whole lock cycle: who can lock the NPC, what stands still meanwhile, who can unlock
// it, and where the agent restarts. The body and the agent are separate transforms, so the test
// moves each of them alone to see which one follows.
TEST(NPCController, LockedItNeitherMovesNorDecidesAndResumesFromWhereItStands) {
    Court s;
    bus().OnFreeBall.Raise();
    s.Steps(8);
    EXPECT_FLOAT_EQ(s.Magnitude(), 1.f);
    ASSERT_TRUE(s.npc->agent->HasDestination());  // on its way to the ball

    // Locks for it or for everyone; someone else's lock is not its own.
    bus().OnLockControls.Raise(s.a);
    // Here s.a is the player and s.b the NPC. A null argument locks everyone, which is why the
    // next raise does lock it.
    EXPECT_FALSE(s.npc->locked);
    bus().OnLockControls.Raise(nullptr);
    EXPECT_TRUE(s.npc->locked);
    // Cleared directly, without the unlock event, so that the following raise proves that the
    // NPC's own lock works by itself.
    s.npc->locked = false;
    bus().OnLockControls.Raise(s.b);
    ASSERT_TRUE(s.npc->locked);
    EXPECT_FALSE(s.npc->agent->HasDestination());

    Vec3 body = s.NpcBody().Position();
    // The decision clock is kept to show that it is frozen, not merely ignored: if it ran on
    // during the lock, a decision would be due as soon as the lock ended.
    float clock = s.npc->_time;
    s.npc->agent->Warp({2.f, 0.f, -3.f});  // the agent wanders off; the body must not follow
    float agentY = s.AgentAt().Position().y;
    s.Steps(40);
    EXPECT_LT(Flat(s.NpcBody().Position(), body), 1e-3f);
    EXPECT_FLOAT_EQ(s.Magnitude(), 0.f);
    EXPECT_FLOAT_EQ(s.npc->_time, clock);

    // A knock-down moves the body while locked; only its own unlock frees it.
    Vec3 knocked{-1.f, 0.f, 1.5f};
    s.NpcBody().SetPosition(knocked);
    s.NpcBody().SetRotation(platform::EulerDegrees({0.f, 90.f, 0.f}));
    bus().OnLockControlsDone.Raise(s.a);
    bus().OnLockControlsDone.Raise(nullptr);
    // Unlocking is stricter than locking: null locks the NPC but does not free it.
    EXPECT_TRUE(s.npc->locked);
    bus().OnLockControlsDone.Raise(s.b);
    EXPECT_FALSE(s.npc->locked);
    // On unlock the agent is brought to the body, not the body to the agent. Only the horizontal
    // position is taken over; the agent keeps the height it had before.
    Vec3 agent = s.AgentAt().Position();
    EXPECT_LT(Flat(agent, knocked), 0.02f);
    EXPECT_FLOAT_EQ(agent.y, agentY);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // for equal rotations; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(s.AgentAt().Rotation(), s.NpcBody().Rotation())), 1.f, 1e-4f);
    s.Steps(1);
    // The 0.1 m leaves room for one step of walking. Had the agent stayed where it was warped, the
    // body would be pulled towards a point about 5.4 m away.
    EXPECT_LT(Flat(s.NpcBody().Position(), knocked), 0.1f);  // no snap back to (2, -3)
    EXPECT_FLOAT_EQ(s.Magnitude(), 1.f);
}

// Finds the deciding steps from outside: the ball moves every step, but the destination changes
// only when a decision reads the ball's position.
TEST(NPCController, DecidesAtTheFirstStepThatReachesTheInterval) {
    struct Case {
        float interval;
        int period;  // steps between decisions: the deciding step starts the next interval
    } cases[] = {
        {0.15f, 8},
        {0.05f, 3},
        {0.45f, 23},
        // Whole numbers of steps, which single-precision sums of 0.02 just miss.
        {0.1f, 5},
        {0.18f, 9},
        {0.3f, 15},
        {0.6f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Court s;
        bus().OnGrabBall.Raise(true);  // defending a player who stands still: it heads for the ball
        // The event has already put the NPC into defence, so SetAgent is called again after the
        // interval is changed, and the clock is zeroed last to give step 1 a known start.
        s.npc->deffenceNumeratorUpdateTime = c.interval;
        s.npc->SetAgent();
        s.npc->_time = 0.f;
        std::vector<int> decided;
        Vec3 last = s.Destination();
        // The loop ends on the step where the third decision is due, so the list must hold exactly
        // three entries; an extra or a late decision changes it.
        for (int step = 1; step <= 3 * c.period + 1; ++step) {
            Vec3 ballAt{-3.f + 0.03f * step, 0.125f, -6.f};  // a new target every step
            s.PlaceBall(ballAt);
            s.Steps(1);
            // The ball moves 0.03 m a step, so a change above 0.01 m is a new decision, and a
            // match within 0.005 m proves that it used this step's ball and not the previous
            // one's.
            if (Flat(s.Destination(), last) > 0.01f) {
                decided.push_back(step);
                EXPECT_LT(Flat(s.Destination(), ballAt), 0.005f) << "step " << step;
                last = s.Destination();
            }
        }
        // For 0.15 s, eight steps bring the clock from 0 to 0.16 and the ninth decides. That step
        // already counts towards the next interval, so the following decisions come at 17 and 25,
        // not at 18 and 27.
        EXPECT_EQ(decided, (std::vector<int>{c.period + 1, 2 * c.period + 1, 3 * c.period + 1}));
    }
}

// The four cases combine the two conditions for guarding, a moving player and an NPC nearer its
// hoop than the player is. Only when both hold does the NPC step in between; otherwise the ball is
// the target.
TEST(NPCController, DefenceStepsBetweenAMovingPlayerAndItsHoopOtherwiseGoesForTheBall) {
    struct Case {
        const char* what;
        bool playerMoves;
        Vec3 npcAt;
        bool towardPlayer;  // else toward the ball
    } cases[] = {
        {"still player, NPC nearer its hoop", false, {0.f, 0.f, -4.f}, false},
        {"moving player, NPC nearer its hoop", true, {0.f, 0.f, -4.f}, true},
        {"moving player, NPC farther from its hoop", true, {0.f, 0.f, 4.f}, false},
        {"still player, NPC farther from its hoop", false, {0.f, 0.f, 4.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Court s;
        Vec3 ballAt{-2.f, 0.125f, -1.f};
        s.PlaceBall(ballAt);
        s.PutPlayer({2.f, 0.f, -1.5f});
        s.PutNpc(c.npcAt);
        bus().OnGrabBall.Raise(true);
        s.npc->deffenceRandomDestValue = 0.5f;
        // Zeroed so that the still player's cases can show that no offset was drawn: it must still
        // be exactly zero after the decision.
        s.npc->randomDest = Vec3(0.f);
        if (c.playerMoves) s.Stick({0.f, 1.f});
        // Eight steps add only 0.16 s to a clock at -10, so the interval cannot be reached before
        // DecideNextStep asks for a decision.
        s.npc->_time = -10.f;  // no decision while the player gets going
        s.Steps(8);
        ASSERT_EQ(s.a->IsMoving(), c.playerMoves);
        s.npc->_randomDestTime = 1.f;  // a fresh offset at this decision
        s.DecideNextStep();
        s.Steps(1);

        Vec3 p = s.a->GetTransform().Position();
        // The guarding point lies a fifth of the way from the player to the hoop: with 5 m between
        // them, 1 m in front of the player. The offset that was drawn is added to whichever target
        // applies.
        Vec3 target = c.towardPlayer ? p + (s.Hoop() - p) * 0.2f : ballAt;
        Vec3 offset = s.npc->randomDest;
        if (c.playerMoves) {
            EXPECT_GT(std::abs(offset.x) + std::abs(offset.z), 0.f);
            EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.z)), 0.5f);
        } else {
            EXPECT_EQ(offset, Vec3(0.f));
        }
        // The player keeps walking during the step, so his position read afterwards can differ a
        // little from the one the decision used; hence 0.1 m.
        EXPECT_LT(Flat(s.Destination(), target + offset), 0.1f);
    }
}

TEST(NPCController, DefenceDrawsANewOffsetEveryFiftyDecisions) {
    Court s;
    // Room to walk for the whole test; the NPC keeps between the player and its hoop, away
    // from the ball.
    s.PutPlayer({3.f, 0.f, -5.f});
    s.PutNpc({0.f, 0.f, -6.5f});
    s.Stick({0.f, 1.f});
    bus().OnGrabBall.Raise(true);
    s.npc->deffenceRandomDestValue = 1.f;
    s.Steps(5);
    // Starts the offset's own counter from zero. The first draw is then due at decision 51 and
    // repeats every 50, so 160 decisions are enough to see three draws and to notice a fourth that
    // comes too early.
    s.npc->_randomDestTime = 0.f;
    std::vector<int> drawn;
    Vec3 last = s.npc->randomDest;
    for (int decision = 1; decision <= 160; ++decision) {
        s.DecideNextStep();
        s.Steps(1);
        // A draw needs a moving player, as the test before shows, so a player stopped by a wall
        // would shift the numbers; the assertion ends the test at that decision instead.
        ASSERT_TRUE(s.a->IsMoving()) << "decision " << decision;
        ASSERT_EQ(s.npc->npcState, NPCState::Deffance);
        if (s.npc->randomDest != last) drawn.push_back(decision);
        last = s.npc->randomDest;
    }
    EXPECT_EQ(drawn, (std::vector<int>{51, 101, 151}));
}

TEST(NPCController, DefenceDestinationStaysInsideItsCourtRectangle) {
    Court s;
    const PositionLimitController& limit = *s.npc->positionLimit;
    bus().OnGrabBall.Raise(true);
    // Clamps x and z to the limits and keeps y. A point already inside comes back unchanged, which
    // lets the last loop use a distance of zero as its test for being inside.
    auto inside = [&](Vec3 p) {
        return Vec3(std::clamp(p.x, limit.limitX.x, limit.limitX.y), p.y,
                    std::clamp(p.z, limit.limitZ.x, limit.limitZ.y));
    };
    // A ball off the NPC's rectangle: it goes to the nearest point of the rectangle. The mesh
    // alone would not do it: it ends at x = 4 but reaches 7.7 in z, and refuses a point more
    // than 2 m off it.
    Vec3 balls[] = {{6.5f, 0.125f, -3.f},
                    {-6.5f, 0.125f, 3.f},
                    {2.f, 0.125f, -8.3f},
                    {-1.f, 0.125f, 8.3f},
                    {6.f, 0.125f, 8.f}};
    for (Vec3 ballAt : balls) {
        SCOPED_TRACE(testing::Message() << "ball at " << ballAt.x << ", " << ballAt.z);
        s.PlaceBall(ballAt);
        s.PutNpc({0.f, 0.f, ballAt.z * 0.5f});
        s.DecideNextStep();
        s.Steps(1);
        EXPECT_LT(Flat(s.Destination(), inside(ballAt)), 0.02f);
    }

    // With the widest offset the difficulty allows and a player on the move.
    s.npc->deffenceRandomDestValue = 3.f;
    Vec3 corners[] = {
        {4.4f, 0.125f, -8.f}, {-4.4f, 0.125f, -8.f}, {4.4f, 0.125f, 8.f}, {-4.4f, 0.125f, 8.f}};
    for (Vec3 ballAt : corners) {
        SCOPED_TRACE(testing::Message() << "corner " << ballAt.x << ", " << ballAt.z);
        s.PlaceBall(ballAt);
        s.PutNpc({0.f, 0.f, ballAt.z * 0.5f});
        s.PutPlayer({-ballAt.x * 0.5f, 0.f, -3.f});
        s.Stick({0.f, 1.f});
        s.Steps(6);
        // The offset is random, so one decision could land inside by chance. Setting the counter
        // to 1 makes each of the 20 decisions draw again.
        for (int i = 0; i < 20; ++i) {
            s.npc->_randomDestTime = 1.f;
            s.DecideNextStep();
            s.Steps(1);
            Vec3 d = s.Destination();
            EXPECT_LT(Flat(d, inside(d)), 1e-3f);
        }
    }
}

TEST(NPCController, ReadsBothShootingSetsOffTheCourtInOrder) {
    Court s;
    auto* court = s.engine.GetScene().Find<CourtSetupController>();
    ASSERT_NE(court, nullptr);
    auto children = [](Transform* holder) {
        std::vector<Transform*> out;
        for (size_t i = 0; i < holder->ChildCount(); ++i) out.push_back(&holder->Child(i));
        return out;
    };
    // Vector equality compares the pointers in sequence, so this checks the order of the holder's
    // children as well as which ones were read.
    EXPECT_EQ(s.npc->ShootPoseTransforms23, children(court->npcShotPosesHolder23pts));
    EXPECT_EQ(s.npc->ShootPoseTransforms35, children(court->npcShotPosesHolder35pts));
    EXPECT_FALSE(s.npc->ShootPoseTransforms23.empty());
    EXPECT_FALSE(s.npc->ShootPoseTransforms35.empty());
    EXPECT_EQ(s.npc->currentShootPoseTransforms, s.npc->ShootPoseTransforms23);
    EXPECT_TRUE(Contains(s.npc->ShootPoseTransforms23, s.npc->currentShotPos));
}

// The lead is player minus NPC and keeps its sign: 3:15 stays with the near set although the
// scores are 12 apart. 21:11 is a lead of 10 and 22:11 one of 11, which shows that the difference
// counts, not the player's score. The last case checks the way back to the near set.
TEST(NPCController, AttackSwitchesToTheFarSetWhenThePlayerLeadsByElevenOrMore) {
    Court s;
    struct Case {
        int player, npc;
        bool far;
    } cases[] = {
        {10, 0, false},  {11, 0, true},  {0, 0, false}, {3, 15, false},
        {21, 11, false}, {22, 11, true}, {30, 2, true}, {10, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << ":" << c.npc);
        GlobalVariables::playerStats.score = c.player;
        GlobalVariables::npcStats.score = c.npc;
        // The NPC walks towards a spot during each case, so it is put back far from all of them;
        // arriving at one could start a shot.
        s.PutNpc(Court::kNpcMiddle);
        bus().OnGrabBall.Raise(false);
        s.DecideNextStep();
        s.Steps(1);
        ASSERT_FALSE(s.npc->wait) << "a shot would stop the later cases";
        const auto& want = c.far ? s.npc->ShootPoseTransforms35 : s.npc->ShootPoseTransforms23;
        EXPECT_EQ(s.npc->currentShootPoseTransforms, want);
        EXPECT_TRUE(Contains(want, s.npc->currentShotPos));
        EXPECT_LT(Flat(s.Destination(), s.npc->currentShotPos->Position()), 0.05f);
    }
}

TEST(NPCController, AttackingDecisionShootsWithAFireBallInUseOrTheClockRunningOut) {
    struct Case {
        const char* what;
        std::function<void()> before;
        bool shoots;
    } cases[] = {
        {"nothing special", [] {}, false},
        {"fire ball used by the player",
         [] { bus().OnPowerUpUse.Raise(PowerUpType::fireBall, true); }, true},
        {"fire ball used by the NPC",
         [] { bus().OnPowerUpUse.Raise(PowerUpType::fireBall, false); }, true},
        {"cola in use", [] { bus().OnPowerUpUse.Raise(PowerUpType::cola, true); }, false},
        {"fire ball over",
         [] {
             bus().OnPowerUpUse.Raise(PowerUpType::fireBall, true);
             bus().OnStopPowerUpStopped.Raise();
         },
         false},
        {"time about over", [] { bus().OnTimeAboutOver.Raise(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Court for each case, because a shot leaves wait set and a used power-up would
        // carry over into the next case.
        Court s;
        bus().OnGrabBall.Raise(false);
        c.before();
        // A step without a decision comes first, to show that the event only changes what the next
        // attacking decision does and does not start the shot itself.
        s.Steps(1);
        EXPECT_FALSE(s.npc->wait) << "no decision yet";
        s.DecideNextStep();
        s.Steps(1);
        EXPECT_EQ(s.Shooting(), c.shoots);
    }
}

TEST(NPCController, EveryAttackingDecisionShootsOnceTimeIsAboutOver) {
    Court s;
    bus().OnGrabBall.Raise(false);
    bus().OnTimeAboutOver.Raise();
    int decisions = 0, shots = 0;
    for (int step = 0; step < 600; ++step) {
        NPCController& n = *s.npc;
        bool waited = n.wait;
        s.Steps(1);
        // A decision restarts the clock with the step that made it.
        if (!waited && n._time == platform::Time::kFixedDeltaTime) {
            ++decisions;
            EXPECT_TRUE(n.wait) << "step " << step;
        }
        if (!waited && n.wait) ++shots;
    }
    // Makes sure that the loop saw decisions at all; without it, zero shots for zero decisions
    // would pass.
    EXPECT_GE(decisions, 4);
    EXPECT_EQ(shots, decisions);
}

// The shot needs both the Attack state and the NPC as the rocket's target. The one case that
// shoots is last, since it leaves the NPC waiting in the shared Court.
TEST(NPCController, RocketAtTheAttackingNpcStartsItsShotAtOnce) {
    Court s;
    struct Case {
        const char* what;
        std::function<void()> state;
        bool atNpc;
        bool shoots;
    } cases[] = {
        {"defending", [] { bus().OnGrabBall.Raise(true); }, true, false},
        {"chasing the ball", [] { bus().OnFreeBall.Raise(); }, true, false},
        {"attacking, rocket at the player", [] { bus().OnGrabBall.Raise(false); }, false, false},
        {"attacking", [] { bus().OnGrabBall.Raise(false); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(s.npc->wait);
        c.state();
        Transform* target = c.atNpc ? &s.npcRoot->GetTransform() : s.a->mover;
        bus().OnRocketLaunch.Raise(target);
        // No step is run between the launch and this check, so the routine must have been started
        // inside the event handler and not by a later decision.
        EXPECT_EQ(s.Shooting(), c.shoots);
        EXPECT_EQ(static_cast<bool>(s.npc->shootExecuteCor), c.shoots);
    }
}

TEST(NPCController, ShootsOnArrivingAtItsSpotBesideAPlayerWhoStandsStill) {
    Court s;
    s.PutPlayer({0.f, 0.f, -2.5f});  // the player's start spot, in the NPC's attacking half
    s.npc->clearShotPlayerDistCheck = 100.f;  // never open: only the arrival can ask for a shot
    s.b->GrabBall();
    ASSERT_TRUE(s.b->IHaveBall());
    ASSERT_EQ(s.npc->npcState, NPCState::Attack);
    Transform* spot = nullptr;
    int steps = 0;
    bool shot = s.StepUntil(
        [&] {
            if (s.npc->wait) return true;
            // Recorded only while the NPC is not yet waiting, so it keeps the spot the NPC was
            // heading for just before the shot.
            spot = s.npc->currentShotPos;
            ++steps;
            return false;
        },
        static_cast<int>(NPCController::kLongestHold / platform::Time::kFixedDeltaTime) - 1);
    ASSERT_TRUE(shot) << "held the ball for " << steps * platform::Time::kFixedDeltaTime << " s";
    ASSERT_NE(spot, nullptr);
    EXPECT_LT(Flat(s.NpcBody().Position(), spot->Position()), 0.6f);
}

// Both cases are in attack, but only GrabBall gives the NPC the ball; the bare event changes the
// state alone. The hold limit must count only when the ball is really held.
TEST(NPCController, AttackThatNeverArrivesShootsOnceTheBallIsHeldTooLong) {
    struct Case {
        bool holds;
        bool shoots;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holds ? "holding the ball" : "attacking without it");
        Court s;
        if (c.holds) {
            s.b->GrabBall();
            ASSERT_TRUE(s.b->IHaveBall());
        } else {
            bus().OnGrabBall.Raise(false);
        }
        s.npc->agent->SetStopped(true);  // it never gets to any spot
        const float step = platform::Time::kFixedDeltaTime;
        int steps = 0;
        bool shot = s.StepUntil(
            [&] {
                ++steps;
                return s.npc->wait;
            },
            static_cast<int>(10.f / step));
        EXPECT_EQ(shot, c.shoots);
        if (!shot) continue;
        float held = steps * step;
        EXPECT_GE(held, NPCController::kLongestHold);
        // The limit can pass just after a decision, so the shot may come up to one interval later;
        // the two extra steps allow for rounding to whole steps.
        EXPECT_LE(held, NPCController::kLongestHold + s.npc->numeratorUpdateTime + 2 * step);
        // The pause, then the shot itself.
        EXPECT_TRUE(s.StepUntil([&] { return s.b->shooting; }, 100));
    }
}

TEST(NPCController, NoDecisionWhileTheShootingRoutineRuns) {
    Court s;
    // Both delays are ranges, and equal ends fix the value. The reaction ends at 0.2 s and the
    // pause at 1.5 s, so the 1.2 s run below lies between them.
    s.npc->shootDelay = {1.5f, 1.5f};
    s.npc->powerUpChaseDelay = {0.2f, 0.2f};
    bus().OnGrabBall.Raise(false);
    s.Steps(2);
    // A golden ball right beside it: worth a chase at its next decision, but it is shooting.
    bus().OnPowerUpSpawn.Raise(s.NpcBody().Position() + Vec3(1.f, 0.f, 0.f),
                               PowerUpType::goldenBall);
    bus().OnRocketLaunch.Raise(&s.npcRoot->GetTransform());
    ASSERT_TRUE(s.Shooting());
    Vec3 body = s.NpcBody().Position();
    float clock = s.npc->_time;
    s.Steps(60);  // 1.2 s: the reaction delay has passed, the pause has not
    EXPECT_TRUE(s.npc->wait);
    // The reaction delay runs on while the NPC shoots, so goToPowerUp is set, but chasePowerUp
    // needs a decision and has to wait for the routine to end.
    EXPECT_TRUE(s.npc->goToPowerUp);
    EXPECT_FALSE(s.npc->chasePowerUp);
    EXPECT_FLOAT_EQ(s.npc->_time, clock);
    EXPECT_LT(Flat(s.NpcBody().Position(), body), 1e-3f);
    EXPECT_FLOAT_EQ(s.Magnitude(), 0.f);

    // About 0.3 s of the pause is left, and 30 steps give it 0.6 s. The turning speed must be
    // restored by then, and the first decisions afterwards pick up the power-up that was waiting.
    ASSERT_TRUE(s.StepUntil([&] { return !s.npc->wait; }, 30));
    EXPECT_EQ(s.npc->agent->angularSpeed, static_cast<float>(Config::agentAngularSpeed));
    EXPECT_TRUE(s.StepUntil([&] { return s.npc->chasePowerUp; }, 40));
    EXPECT_FLOAT_EQ(s.npc->numeratorUpdateTime, 0.1f);
}

TEST(NPCController, UseOrRemovalOfThePowerUpEndsTheChase) {
    struct Case {
        const char* what;
        std::function<void()> end;
        PowerUpType inUse;
    } cases[] = {
        {"the player uses it", [] { bus().OnPowerUpUse.Raise(PowerUpType::rocket, true); },
         PowerUpType::rocket},
        {"the NPC uses it", [] { bus().OnPowerUpUse.Raise(PowerUpType::rocket, false); },
         PowerUpType::rocket},
        {"it is removed", [] { bus().OnPowerUpRemove.Raise(); }, PowerUpType::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Court s;
        Vec3 ballAt{-2.f, 0.125f, -3.f};
        s.PlaceBall(ballAt);
        bus().OnGrabBall.Raise(true);
        Vec3 powerUpAt = s.NpcBody().Position() + Vec3(2.f, 0.f, 0.f);
        bus().OnPowerUpSpawn.Raise(powerUpAt, PowerUpType::rocket);
        // Set directly to skip the reaction delay, which has its own test.
        s.npc->goToPowerUp = true;
        s.DecideNextStep();
        s.Steps(1);
        ASSERT_TRUE(s.npc->chasePowerUp);
        EXPECT_LT(Flat(s.Destination(), powerUpAt), 0.05f);

        c.end();
        // Read before another step runs, so the event handler itself must end the chase and put
        // the defence interval back in place of the chase's 0.1 s.
        EXPECT_FALSE(s.npc->chasePowerUp);
        EXPECT_FALSE(s.npc->goToPowerUp);
        EXPECT_EQ(s.npc->currentSpawnedPowerUp, PowerUpType::none);
        EXPECT_EQ(s.npc->currentUsedPowerUp, c.inUse);
        EXPECT_FLOAT_EQ(s.npc->numeratorUpdateTime, s.npc->deffenceNumeratorUpdateTime);
        s.DecideNextStep();
        s.Steps(1);
        EXPECT_LT(Flat(s.Destination(), ballAt), 0.05f);  // back to defending
    }
}

// The table sets distances just on either side of each limit, such as 2.9 and 3.1 for cola while
// the ball is loose, so a changed limit or a swapped type fails a named row.
TEST(NPCController, ChaseDecisionFollowsThePowerUpAndTheState) {
    Court s;
    struct Case {
        NPCState state;
        PowerUpType type;
        float powerUp;  // horizontal distance to the power-up
        float ballAway;
        bool chases;
    } cases[] = {
        // Lighting while the ball is loose: only the ball's distance counts.
        {NPCState::ChaseBall, PowerUpType::lighting, 1.f, 2.f, false},
        {NPCState::ChaseBall, PowerUpType::lighting, 8.f, 3.5f, true},
        {NPCState::ChaseBall, PowerUpType::cola, 2.9f, 4.f, true},
        {NPCState::ChaseBall, PowerUpType::cola, 3.1f, 4.f, false},
        {NPCState::ChaseBall, PowerUpType::rocket, 4.9f, 4.f, true},
        {NPCState::ChaseBall, PowerUpType::fireBall, 1.f, 4.f, false},
        {NPCState::ChaseBall, PowerUpType::goldenBall, 1.f, 4.f, false},
        {NPCState::Deffance, PowerUpType::ice, 4.9f, 4.f, true},
        {NPCState::Deffance, PowerUpType::ice, 5.1f, 4.f, false},
        {NPCState::Deffance, PowerUpType::lighting, 4.9f, 4.f, true},
        {NPCState::Deffance, PowerUpType::lighting, 5.1f, 4.f, false},
        {NPCState::Deffance, PowerUpType::goldenBall, 1.f, 4.f, false},
        // Attacking: cola and ice when nearer than its hoop, 7.38 m from the middle.
        {NPCState::Attack, PowerUpType::cola, 7.f, 4.f, true},
        {NPCState::Attack, PowerUpType::cola, 7.6f, 4.f, false},
        {NPCState::Attack, PowerUpType::ice, 7.f, 4.f, true},
        {NPCState::Attack, PowerUpType::fireBall, 4.9f, 4.f, true},
        {NPCState::Attack, PowerUpType::fireBall, 5.1f, 4.f, false},
        {NPCState::Attack, PowerUpType::goldenBall, 2.9f, 4.f, true},
        {NPCState::Attack, PowerUpType::goldenBall, 3.1f, 4.f, false},
        {NPCState::Attack, PowerUpType::lighting, 0.5f, 4.f, false},
        {NPCState::Attack, PowerUpType::rocket, 0.5f, 4.f, false},
        {NPCState::None, PowerUpType::cola, 0.5f, 4.f, false},
    };
    const Vec3 at{0.f, 0.f, 0.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << ", power-up "
                                        << static_cast<int>(c.type) << " at " << c.powerUp);
        // Clears the previous case's power-up and chase, since all rows share one Court.
        bus().OnPowerUpRemove.Raise();
        ASSERT_FALSE(s.npc->wait);
        switch (c.state) {
            case NPCState::ChaseBall:
                bus().OnFreeBall.Raise();
                break;
            case NPCState::Deffance:
                bus().OnGrabBall.Raise(true);
                break;
            case NPCState::Attack:
                bus().OnGrabBall.Raise(false);
                break;
            case NPCState::None:
                s.npc->npcState = NPCState::None;
                break;
        }
        s.PutNpc(at);
        // The ball is placed along z and the power-up along x, so each distance from the NPC is
        // exactly the table's number and neither affects the other.
        s.PlaceBall(at + Vec3(0.f, 0.125f, c.ballAway));
        bus().OnPowerUpSpawn.Raise(at + Vec3(c.powerUp, 0.f, 0.f), c.type);
        EXPECT_FALSE(s.npc->goToPowerUp);  // it reacts only after its delay
        s.npc->goToPowerUp = true;
        // The attack rows at 7 and 7.6 m only mean something while the hoop's distance lies
        // between them; a moved hoop is reported here first.
        ASSERT_NEAR(Flat(s.Hoop(), at), 7.38f, 1e-3f);
        s.DecideNextStep();
        s.Steps(1);
        EXPECT_EQ(s.npc->chasePowerUp, c.chases);
        if (c.chases) {
            EXPECT_FLOAT_EQ(s.npc->numeratorUpdateTime, 0.1f);
        }
    }
}

TEST(NPCController, PowerUpReactionDelayRunsInRealTime) {
    Court s;
    s.npc->powerUpChaseDelay = {0.5f, 0.5f};
    // At this scale a delay counted in game time would need 2.5 s, or 125 ticks, to reach 0.5 s.
    s.engine.GetTime().SetTimeScale(0.2f);  // slow motion must not stretch it
    bus().OnPowerUpSpawn.Raise({1.f, 0.f, 0.f}, PowerUpType::cola);
    for (int i = 0; i < 23; ++i) s.engine.Tick(0.02f);  // 0.46 s of real time
    EXPECT_FALSE(s.npc->goToPowerUp);
    // Four more ticks make 0.54 s, just past the delay. The margins on both sides keep the result
    // from depending on the exact tick.
    for (int i = 0; i < 4; ++i) s.engine.Tick(0.02f);
    EXPECT_TRUE(s.npc->goToPowerUp);

    // Removed before the delay is over: nothing to go for.
    bus().OnPowerUpRemove.Raise();
    bus().OnPowerUpSpawn.Raise({1.f, 0.f, 0.f}, PowerUpType::cola);
    for (int i = 0; i < 10; ++i) s.engine.Tick(0.02f);
    bus().OnPowerUpRemove.Raise();
    // 0.8 s after the spawn, a delay that the removal had not cancelled would have set the flag.
    for (int i = 0; i < 30; ++i) s.engine.Tick(0.02f);
    EXPECT_FALSE(s.npc->goToPowerUp);

    // A new spawn starts the delay again.
    bus().OnPowerUpSpawn.Raise({1.f, 0.f, 0.f}, PowerUpType::cola);
    for (int i = 0; i < 15; ++i) s.engine.Tick(0.02f);
    bus().OnPowerUpSpawn.Raise({-1.f, 0.f, 0.f}, PowerUpType::ice);
    for (int i = 0; i < 15; ++i) s.engine.Tick(0.02f);
    // 0.6 s have passed since the first spawn but only 0.3 s since the second, so a flag set now
    // would come from the old delay. Twelve more ticks bring the second one to 0.54 s.
    EXPECT_FALSE(s.npc->goToPowerUp);
    for (int i = 0; i < 12; ++i) s.engine.Tick(0.02f);
    EXPECT_TRUE(s.npc->goToPowerUp);
    s.engine.GetTime().SetTimeScale(1.f);
}

}  // namespace
}  // namespace hr
