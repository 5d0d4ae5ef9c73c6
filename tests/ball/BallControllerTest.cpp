/*
 * Drives the ball template through fixed time steps and checks how it leaves and re-enters play,
 * flies, hands over to physics, changes owner and shows its look. Each test builds its own Court,
 * which puts the ball, a floor, an event bus and two characters into a fresh engine and subscribes
 * a Journal to the bus. The test then calls the ball directly, advances time with Steps, and
 * compares the ball's fields with what the Journal recorded while events were being raised. A
 * Court writes process-wide globals and clears its pointers on the way out, so two of them must
 * not be alive at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "ball/BasketballMeshController.h"
#include "ball/HoldingBall.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"

namespace hr {
namespace {

using platform::SceneObject;
using platform::Vec3;

// Compares axis by axis, so a failure names the axis that is off. The tolerance holds per axis,
// not for the length of the difference.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Counts the touches its object's collider begins.
class ContactCounter : public platform::Component {
public:
    // Counted on the object that is hit, independently of the ball's own reports, so a test can
    // tell a touch the ball kept quiet about from one that never happened.
    int contacts = 0;
    void OnContact(const platform::Contact&) override { ++contacts; }
};

// What the ball told the bus, with the ball's state at the moments that matter.
struct Journal {
    // Must be set before the first event arrives, because several handlers read the ball through
    // it without a null check.
    BallController* ball = nullptr;
    int deactive = 0, active = 0, freeBall = 0, trailEnd = 0, hoop = 0, net = 0, backBoard = 0;
    // Kept in the order raised, nulls included. A null in locks means the ball locked everyone at
    // once rather than one character.
    std::vector<CharacterManagerSC*> locks, unlocks;
    std::vector<Vec3> ground, groundBallAt;
    Vec3 activeAt{0.f}, activeSpin{0.f};
    bool activeShown = false;
    Vec3 handOverBody{0.f}, handOverVelocity{0.f};
    float handOverTime = 0.f;
    int handOverAfterTouches = 0;  // rim, backboard and net reports before the hand-over

    void BallDeactive() { ++deactive; }
    // Samples the ball while the event is being raised. By the time a test looks, later steps have
    // let the ball fall away, so the return spot has to be caught here.
    void BallActive() {
        ++active;
        activeAt = ball->GetTransform().Position();
        activeSpin = ball->rgBody->AngularVelocity();
        activeShown = ball->ballMeshHolder->ActiveSelf();
    }
    void FreeBall() { ++freeBall; }
    // Keeps the body's velocity beside the ball's own velocity field, so a test can check that
    // physics carries on at the flight's speed. The sum of the touch counters gives the order of
    // events: 1 means a touch was reported before the flight ended, 0 that none had been.
    void TrailEnd() {
        ++trailEnd;
        handOverBody = ball->rgBody->Velocity();
        handOverVelocity = ball->velocity;
        handOverTime = ball->_time;
        handOverAfterTouches = hoop + net + backBoard;
    }
    // Stores the reported spot and the ball's position side by side under the same index, so the
    // two can be compared for the same contact.
    void HitGround(Vec3 pos) {
        ground.push_back(pos);
        groundBallAt.push_back(ball->GetTransform().Position());
    }
    void HitHoop(Vec3) { ++hoop; }
    void HitBackBoard(Vec3) { ++backBoard; }
    void HitNet() { ++net; }
    void Lock(CharacterManagerSC* who) { locks.push_back(who); }
    void Unlock(CharacterManagerSC* who) { unlocks.push_back(who); }
};

// A fixed seed makes the engine's random draws repeat from run to run.
platform::EngineOptions Seeded() {
    platform::EngineOptions o;
    o.seed = 11;
    o.seeded = true;
    return o;
}

// The real ball over a floor tagged "Ground", a live bus and two bare characters.
struct Court {
    // Declared before the engine and therefore destroyed after it. The bus subscriptions hold this
    // object's address and are not undone in the destructor, so the journal has to outlive the
    // engine.
    Journal journal;
    platform::Engine engine{Seeded()};
    BallController* ball = nullptr;
    CharacterManagerSC* player = nullptr;
    CharacterManagerSC* npc = nullptr;

    // The bus comes first and the journal learns its ball before it subscribes. A smaller floor
    // lets a test send a shot past the edge.
    explicit Court(Vec3 floorSize = {40.f, 1.f, 40.f}) {
        GlobalVariables::ResetMatch();
        GlobalVariables::ballInd = 0;
        auto& scene = engine.GetScene();
        scene.CreateObject("EventManager").AddComponent<EventManagerController>();
        // Centred half a metre down with a height of 1, so the top face lies at y = 0. The default
        // 40 m sides reach 20 m from the middle each way.
        Box("Floor", std::string(Config::tagGround), {0.f, -0.5f, 0.f}, floorSize);

        SceneObject& ballObject = platform::Resources::Instantiate(scene, "Basketball");
        ballObject.GetTransform().SetPosition({0.f, 1.f, 0.f});
        ball = ballObject.Get<BallController>();
        journal.ball = ball;
        player = &scene.CreateObject("Player").AddComponent<CharacterManagerSC>();
        npc = &scene.CreateObject("NPC").AddComponent<CharacterManagerSC>();
        GlobalVariables::playerManager = player;
        GlobalVariables::npcManager = npc;

        auto& b = bus();
        b.OnBallDeactive.Subscribe(&journal, &Journal::BallDeactive);
        b.OnBallActive.Subscribe(&journal, &Journal::BallActive);
        b.OnFreeBall.Subscribe(&journal, &Journal::FreeBall);
        b.OnBallShootTrailEnd.Subscribe(&journal, &Journal::TrailEnd);
        b.OnBallHitToGround.Subscribe(&journal, &Journal::HitGround);
        b.OnBallHitToHoop.Subscribe(&journal, &Journal::HitHoop);
        b.OnBallHitToBackBoard.Subscribe(&journal, &Journal::HitBackBoard);
        b.OnBallHitToNet.Subscribe(&journal, &Journal::HitNet);
        b.OnLockControls.Subscribe(&journal, &Journal::Lock);
        b.OnLockControlsDone.Subscribe(&journal, &Journal::Unlock);
        Steps(1);  // every component past its first frame
    }
    // This body runs before the engine member is destroyed, so the globals no longer point at
    // scene objects when those go away, and the next Court starts without stale pointers.
    ~Court() {
        GlobalVariables::playerManager = nullptr;
        GlobalVariables::npcManager = nullptr;
        GlobalVariables::ballController = nullptr;
        GlobalVariables::holdingBall = nullptr;
        GlobalVariables::ballInd = 0;
    }

    SceneObject& Box(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
        SceneObject& o = engine.GetScene().CreateObject(name);
        o.tag = tag;
        o.GetTransform().SetPosition(at);
        o.AddComponent<platform::BoxCollider>().SetSize(size);
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(platform::Time::kFixedDeltaTime);
    }
    // The player takes the ball and throws it from sP toward eP.
    void Throw(Vec3 sP, Vec3 eP, float dist) {
        // Shoot drops a call on a ball without an owner, so the grab has to come first. The
        // distance is handed over separately and is not worked out from the two points.
        ball->Grabbed(player);
        ball->Shoot(sP, eP, dist);
    }
};

class BallControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    }
};

// Setup waits two seconds, which is 100 steps of 0.02 s. The checks at 95 and 105 steps sit on
// either side of that moment, with a small margin for the step on which the return fires.
TEST_F(BallControllerTest, SetupHoldsTheBallOutForTwoSecondsThenPutsItInPlay) {
    Court court;
    BallController& ball = *court.ball;
    GlobalVariables::timeOut = true;
    ball.Setup();
    const Vec3 parked = ball.GetTransform().Position();

    EXPECT_EQ(court.journal.deactive, 1);
    EXPECT_EQ(court.journal.locks, std::vector<CharacterManagerSC*>{nullptr});
    EXPECT_TRUE(ball.ballIsDeactive);
    EXPECT_FALSE(ball.ballMeshHolder->ActiveSelf());
    EXPECT_TRUE(ball.rgBody->isKinematic);
    EXPECT_TRUE(ball.colider->IsTrigger());

    court.Steps(50);
    // Must raise no unlock: the player is free of any action of its own, but the ball is still out
    // of play. The empty unlocks list below checks this.
    court.player->Unlock();  // the ball out of play still holds every character
    court.Steps(45);
    EXPECT_EQ(court.journal.active, 0);
    EXPECT_TRUE(court.journal.unlocks.empty());
    EXPECT_FALSE(ball.ballMeshHolder->ActiveSelf());
    ExpectNear(ball.GetTransform().Position(), parked);  // frozen where it was

    court.Steps(10);
    ASSERT_EQ(court.journal.active, 1);
    ExpectNear(court.journal.activeAt, {0.f, 2.f, 0.f});
    EXPECT_TRUE(court.journal.activeShown);
    EXPECT_GT(glm::length(court.journal.activeSpin), 0.1f);
    EXPECT_FALSE(ball.ballIsDeactive);
    EXPECT_FALSE(ball.rgBody->isKinematic);
    EXPECT_FALSE(ball.colider->IsTrigger());
    EXPECT_EQ(ball.rgBody->constraints, platform::kFreezeNone);
    EXPECT_FALSE(GlobalVariables::timeOut);
    // The return releases the two characters one by one, the player first, although the lock was a
    // single null for everyone.
    EXPECT_EQ(court.journal.unlocks, (std::vector<CharacterManagerSC*>{court.player, court.npc}));
    EXPECT_EQ(court.journal.deactive, 1);
}

// The second call comes 0.5 s in and asks for a return after 1 s, so it is due at 1.5 s instead of
// 2 s. After 95 steps (1.9 s) the ball must be back at the new spot, and after 155 steps (3.1 s) a
// leftover first return would have shown up as a second activation. The lock is raised again, but
// the deactivation is announced once.
TEST_F(BallControllerTest, ASecondDeactivateReplacesTheReturnAndStaysQuiet) {
    Court court;
    court.ball->Setup();
    court.Steps(25);
    court.ball->Deactivate(1.f, {3.f, 1.f, 0.f});
    EXPECT_EQ(court.journal.deactive, 1);
    EXPECT_EQ(court.journal.locks, (std::vector<CharacterManagerSC*>{nullptr, nullptr}));

    court.Steps(70);  // past the new return, short of the first one
    ASSERT_EQ(court.journal.active, 1);
    ExpectNear(court.journal.activeAt, {3.f, 1.f, 0.f});
    court.Steps(60);  // past where the first return would have been
    EXPECT_EQ(court.journal.active, 1);
    EXPECT_EQ(court.journal.deactive, 1);
}

TEST_F(BallControllerTest, FlightLengthFollowsTheShotDistance) {
    struct Case {
        // The flight clock gains a fixed amount per update, smaller for longer shots, and the
        // flight is over once it has passed 1. At 5 m each update adds 0.027: 37 updates give
        // 0.999, so a 38th is needed and the clock stops at 1.026. At 10 m the gain is 0.0195 (52
        // updates, 1.014), at 15 m 0.012 (84 updates, 1.008).
        float distance;
        int updates;
        float lastTime;
    } cases[] = {{5.f, 38, 1.026f}, {10.f, 52, 1.014f}, {15.f, 84, 1.008f}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m");
        Court court;
        BallController& ball = *court.ball;
        // A rim right round the release point: the early arc passes through it untouched.
        court.Box("Near", std::string(Config::tagHoop), {0.f, 3.f, -0.8f * c.distance},
                  {2.f, 5.f, 0.5f * c.distance});
        court.Throw({0.f, 2.5f, -c.distance}, {0.f, 3.05f, 0.f}, c.distance);
        int updates = 0, steps = 0;
        float last = ball._time;
        // The step limit keeps a flight that never ends from hanging the run; the check after the
        // loop then fails instead. Steps and clock changes are counted apart because the closing
        // step does not move the clock.
        while (ball.shot && steps < 500) {
            court.Steps(1);
            ++steps;
            if (ball._time != last) ++updates;
            last = ball._time;
        }
        EXPECT_FALSE(ball.shot);
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(steps, c.updates + 1);  // the update after the last advance ends the flight
        EXPECT_NEAR(ball._time, c.lastTime, 1e-4f);
        EXPECT_EQ(court.journal.trailEnd, 1);
        EXPECT_EQ(court.journal.hoop, 0);
        EXPECT_TRUE(ball.forced);
        EXPECT_EQ(ball.rgBody->constraints, platform::kFreezeNone);
        EXPECT_TRUE(ball.colider->Enabled());
    }
}

// Each surface ends the scripted flight on the first touch, but they differ on a repeat: the hoop
// and the net are reported once per shot, the backboard at every touch. The net alone also ends
// the ball's time in the air.
TEST_F(BallControllerTest, RimBackboardAndNetTakeTheFlightOverToPhysics) {
    struct Case {
        const char* tag;
        int hoop, net;        // reports after the ball came down on it a second time
        bool everyBackBoard;  // each touch reported
        bool stillInAir;
    } cases[] = {
        {"Hoop", 1, 0, false, true},
        {"BackBoard", 0, 0, true, true},
        {"Net", 0, 1, false, false},
    };
    const Vec3 sP{0.f, 2.3f, -5.f}, eP{0.f, 3.05f, 0.f};
    for (auto c : cases) {
        SCOPED_TRACE(c.tag);
        Court court;
        BallController& ball = *court.ball;
        // A wide ledge just under the end of the arc: the flight has to come down onto it.
        SceneObject& ledge = court.Box("Ledge", c.tag, eP - Vec3(0.f, 0.2f, 0.f), {3.f, 0.2f, 3.f});
        auto& touches = ledge.AddComponent<ContactCounter>();
        court.Throw(sP, eP, 5.f);
        // Stops at the hand-over, so the values below belong to the first touch. The limit of 200
        // steps is far above the 38 updates of a full 5 m flight.
        for (int i = 0; i < 200 && court.journal.trailEnd == 0; ++i) court.Steps(1);

        // A reference, not a copy: the counters read after the second fall include that fall.
        const Journal& j = court.journal;
        ASSERT_EQ(j.trailEnd, 1);
        EXPECT_EQ(j.handOverAfterTouches, 1);  // the touch itself ended the flight
        EXPECT_GT(j.handOverTime, 0.8f);
        EXPECT_FALSE(ball.shot);
        EXPECT_GT(glm::length(j.handOverVelocity), 0.1f);
        ExpectNear(j.handOverBody, j.handOverVelocity);

        // The same shot comes down on it once more.
        court.Steps(5);
        // Dropped from rest half a metre above the target point, so the ball falls straight onto
        // the ledge. Clearing both velocities removes whatever the first bounce left.
        ball.GetTransform().SetPosition(eP + Vec3(0.f, 0.5f, 0.f));
        ball.rgBody->SetVelocity(Vec3(0.f));
        ball.rgBody->SetAngularVelocity(Vec3(0.f));
        court.Steps(40);
        EXPECT_GE(touches.contacts, 2);
        EXPECT_EQ(j.trailEnd, 1);
        EXPECT_EQ(j.hoop, c.hoop);
        EXPECT_EQ(j.net, c.net);
        // Compared with the ledge's own count instead of a fixed number, because the ball may
        // bounce more than twice.
        EXPECT_EQ(j.backBoard, c.everyBackBoard ? touches.contacts : 0);
        EXPECT_EQ(ball.ballInAir, c.stillInAir);
    }
}

// The floor here reaches only 5 m from the middle. The first shot ends at z = 2, above it; the
// second starts at z = 20 and has nothing to land on, so the ball goes back to the centre.
TEST_F(BallControllerTest, GroundCheckTakesBackOnlyAShotThatNeverLanded) {
    struct Case {
        const char* name;
        Vec3 sP, eP;
        bool takenBack;
    } cases[] = {
        {"lands on the court", {0.f, 2.3f, -3.f}, {0.f, 3.05f, 2.f}, false},
        {"sails off the court", {0.f, 2.3f, 20.f}, {0.f, 3.05f, 25.f}, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        Court court({10.f, 1.f, 10.f});
        BallController& ball = *court.ball;
        court.Throw(c.sP, c.eP, 5.f);
        // The check falls due after 300 steps of 0.02 s and the return 5 steps later, so 320 steps
        // cover both.
        court.Steps(320);  // past the check, 6 s after the shot, and the 0.1 s after it
        const Journal& j = court.journal;
        EXPECT_EQ(ball.hitToGround, !c.takenBack);
        if (c.takenBack) {
            EXPECT_EQ(j.locks, std::vector<CharacterManagerSC*>{nullptr});
            ASSERT_EQ(j.active, 1);
            ExpectNear(j.activeAt, {0.f, 1.f, 0.f});
            EXPECT_FALSE(ball.throwed);
            EXPECT_EQ(j.deactive, 1);  // a first deactivation of this ball still announces itself
        } else {
            EXPECT_TRUE(j.locks.empty());
            EXPECT_EQ(j.active, 0);
            EXPECT_TRUE(ball.throwed);
            EXPECT_FALSE(ball.ballIsDeactive);
        }
    }
}

TEST_F(BallControllerTest, FloorContactReportsTheSpotOnTheFloor) {
    Court court;
    BallController& ball = *court.ball;
    ball.Deactivate(0.f, {1.5f, 1.f, -2.f});
    // Set by hand, since no shot was made; the contact has to clear it again.
    ball.ballInAir = true;
    court.Steps(60);
    const Journal& j = court.journal;
    ASSERT_FALSE(j.ground.empty());
    // Compared exactly: the reported height is the floor's top face, not the ball's centre, and x
    // and z are taken straight from the ball.
    EXPECT_EQ(j.ground.front().y, 0.f);
    EXPECT_EQ(j.ground.front().x, j.groundBallAt.front().x);
    EXPECT_EQ(j.ground.front().z, j.groundBallAt.front().z);
    EXPECT_NEAR(j.ground.front().x, 1.5f, 0.01f);
    EXPECT_NEAR(j.ground.front().z, -2.f, 0.01f);
    EXPECT_TRUE(ball.hitToGround);
    EXPECT_FALSE(ball.ballInAir);
}

TEST_F(BallControllerTest, OnlyAnActiveBallTakesAPush) {
    for (bool pasif : {false, true}) {
        SCOPED_TRACE(pasif ? "passive" : "active");
        Court court;
        BallController& ball = *court.ball;
        ball.SetPasif(pasif);
        EXPECT_EQ(ball.rgBody->constraints, pasif ? platform::kFreezeAll : platform::kFreezeNone);
        ball.rgBody->SetConstraints(platform::kFreezeNone);  // so a push would show either way
        Vec3 before = ball.rgBody->Velocity();
        ball.ForceMe({1.f, 0.5f, 0.f}, Config::stealBallForce);
        // The push acts as an impulse: the velocity changes by direction times force over mass.
        // The direction is used at its given length and is not normalized.
        Vec3 push =
            pasif ? Vec3(0.f) : Vec3(1.f, 0.5f, 0.f) * Config::stealBallForce / ball.rgBody->mass;
        ExpectNear(ball.rgBody->Velocity() - before, push);
    }
}

// Shooting a passive ball still moves it to the release point, but the flight clock stays at 0 and
// no ground check takes the ball back, so it hangs there.
TEST_F(BallControllerTest, PassiveBallNeitherFliesNorChecksTheGround) {
    Court court;
    BallController& ball = *court.ball;
    ball.SetPasif(true);
    const Vec3 sP{0.f, 2.3f, -5.f};
    court.Throw(sP, {0.f, 3.05f, 0.f}, 5.f);
    court.Steps(320);  // well past a flight's end and the ground check
    EXPECT_EQ(ball._time, 0.f);
    ExpectNear(ball.GetTransform().Position(), sP);
    EXPECT_FALSE(ball.forced);
    EXPECT_EQ(court.journal.trailEnd, 0);
    EXPECT_FALSE(ball.ballIsDeactive);
    EXPECT_TRUE(court.journal.locks.empty());
}

TEST_F(BallControllerTest, ShootWithoutAnOwnerIsDropped) {
    Court court;
    BallController& ball = *court.ball;
    court.Steps(30);
    // No step runs between this reading and the last check, so the position can be compared for
    // exact equality.
    Vec3 before = ball.GetTransform().Position();
    ball.Shoot({0.f, 2.3f, -5.f}, {0.f, 3.05f, 0.f}, 5.f);
    EXPECT_FALSE(ball.shot);
    EXPECT_FALSE(ball.throwed);
    EXPECT_FALSE(ball.ballInAir);
    EXPECT_EQ(ball.whoisShooting, nullptr);
    EXPECT_FALSE(ball.IsCallPending("CheckBallHitToGround"));
    EXPECT_EQ(ball.GetTransform().Position(), before);
}

// Follows one ball through grab, loss, a second grab and a dunk. While held, the body is kinematic
// and the collider a trigger; once let go, both switch back so that physics can move the ball. The
// test parents the ball to the hand itself after each grab.
TEST_F(BallControllerTest, TakingAndLosingTheBallSwitchBodyAndCollider) {
    Court court;
    BallController& ball = *court.ball;
    SceneObject& hand = court.engine.GetScene().CreateObject("Hand");
    hand.GetTransform().SetPosition({1.f, 1.2f, 0.f});

    // An odd scale that the grab has to reset to 1.
    ball.GetTransform().SetLocalScale(Vec3(2.f));
    ball.ballInAir = true;
    ball.Grabbed(court.player);
    ball.GetTransform().SetParent(&hand.GetTransform(), false);
    ball.GetTransform().SetLocalPosition(Vec3(0.f));
    EXPECT_EQ(ball.owner, court.player);
    EXPECT_TRUE(ball.grabbed);
    EXPECT_FALSE(ball.ballInAir);
    EXPECT_EQ(ball.GetTransform().LocalScale(), Vec3(1.f));
    EXPECT_TRUE(ball.rgBody->isKinematic);
    EXPECT_TRUE(ball.colider->IsTrigger());

    ball.FreeBall();
    EXPECT_EQ(court.journal.freeBall, 1);
    EXPECT_EQ(ball.owner, nullptr);
    EXPECT_FALSE(ball.grabbed);
    EXPECT_EQ(ball.GetTransform().Parent(), nullptr);
    // Leaving the hand keeps the world position: local zero under the hand becomes the hand's own
    // spot.
    ExpectNear(ball.GetTransform().Position(), {1.f, 1.2f, 0.f});
    EXPECT_FALSE(ball.rgBody->isKinematic);
    EXPECT_FALSE(ball.colider->IsTrigger());

    ball.Grabbed(court.player);
    ball.GetTransform().SetParent(&hand.GetTransform(), false);
    ball.GetTransform().SetLocalPosition(Vec3(0.f));
    ball.Dunk();
    EXPECT_EQ(court.journal.locks, std::vector<CharacterManagerSC*>{nullptr});
    EXPECT_TRUE(ball.dunk && ball.ballIsDeactive && ball.ballInAir);
    EXPECT_FALSE(ball.grabbed);
    EXPECT_TRUE(ball.rgBody->isKinematic);

    ball.DunkReleaseBall({0.f, 3.f, 4.f});
    EXPECT_EQ(ball.GetTransform().Parent(), nullptr);
    ExpectNear(ball.GetTransform().Position(), {0.f, 3.f, 4.f});
    EXPECT_EQ(ball.owner, nullptr);
    EXPECT_FALSE(ball.dunk || ball.ballInAir);
    EXPECT_TRUE(ball.ballIsDeactive);  // until the dunker's dunk ends
    EXPECT_FALSE(ball.rgBody->isKinematic);
    // The body starts from rest, so its whole velocity is the downward dunk impulse divided by its
    // mass.
    ExpectNear(ball.rgBody->Velocity(), {0.f, -Config::dunkBallForce / ball.rgBody->mass, 0.f});
}

TEST_F(BallControllerTest, BothBallsShowTheMatchLook) {
    struct Case {
        int ballInd;
        const char* shown;
    } cases[] = {{0, "Classic"}, {2, "Gold"}, {7, "Classic"}};  // no such look: as made
    for (auto c : cases) {
        SCOPED_TRACE(c.ballInd);
        Court court;
        GlobalVariables::holdingBall =
            &platform::Resources::Instantiate(court.engine.GetScene(), "HoldingBall");
        // Set after both balls exist, so it is Setup that has to bring the look to the held ball
        // as well as to its own.
        GlobalVariables::ballInd = c.ballInd;
        court.ball->Setup();
        auto* held = GlobalVariables::holdingBall->Get<BasketballMeshController>();
        auto* own = court.ball->FindInChildren<BasketballMeshController>(true);
        ASSERT_TRUE(held && own);
        for (auto* looks : {held, own})
            for (SceneObject* look : looks->balls)
                EXPECT_EQ(look->ActiveSelf(), look->name == c.shown) << look->name;
    }
}

TEST_F(BallControllerTest, HoldingBallShowsTheLookAndGlidesIntoItsHolder) {
    Court court;
    GlobalVariables::ballInd = 1;
    auto& scene = court.engine.GetScene();
    SceneObject& holder = scene.CreateObject("Holder");
    holder.GetTransform().SetPosition({2.f, 1.f, 0.f});
    SceneObject& held =
        platform::Resources::Instantiate(scene, "HoldingBall", &holder.GetTransform());
    for (SceneObject* look : held.Get<BasketballMeshController>()->balls)
        EXPECT_EQ(look->ActiveSelf(), look->name == "StarsAndStripes") << look->name;

    held.GetTransform().SetLocalPosition({0.5f, 0.f, -0.25f});
    court.Steps(1);  // its first frame
    Vec3 start = held.GetTransform().LocalPosition();
    court.Steps(1);
    // Each step keeps 80% of the remaining offset. The start is read after the first frame, so one
    // more step gives start times 0.8; 60 further steps shrink it by about 1.5e-6, well below the
    // limit checked last.
    ExpectNear(held.GetTransform().LocalPosition(), start * 0.8f, 1e-5f);
    court.Steps(60);
    EXPECT_LT(glm::length(held.GetTransform().LocalPosition()), 1e-5f);
}

}  // namespace
}  // namespace hr
