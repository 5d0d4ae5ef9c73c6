/*
 * Moves balls and characters through trigger volumes and checks what the handlers make of it: who
 * takes the ball, which point zone counts, when a goal is scored and when a dribble is a floor
 * hit. Most tests step a MatchScene and then read the ball's owner, the journal or a small probe;
 * the look-at test needs just an engine. In the hoop tests the score volume is switched off before
 * each shot, because passing the rim is what has to switch it on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/GoalTriggerController.h"
#include "characters/HoopController.h"
#include "characters/HoopTriggerController.h"
#include "characters/LookAtTarget.h"
#include "characters/MatchScene.h"
#include "characters/SoundEventController.h"

namespace hr {
namespace {

using platform::Vec3;
using test::MatchScene;

// Builds a trigger box. With a parent the position is local, otherwise it is in world space: the
// score box at (0, -0.3, 0) under a rim at (0, 3, 5) ends up at (0, 2.7, 5).
platform::SceneObject& Volume(platform::Scene& scene, const char* name, Vec3 at, Vec3 size,
                              platform::Transform* parent = nullptr) {
    auto& o = scene.CreateObject(name, parent);
    if (parent)
        o.GetTransform().SetLocalPosition(at);
    else
        o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return o;
}

TEST(TriggerRelays, HeldBallInAnotherGrabVolumeIsNotTaken) {
    MatchScene s;
    CharacterManagerSC& c = *s.b;
    s.ball->owner = s.a;  // as if the other character still carried it
    s.PlaceBall(MatchScene::InFrontOf(c));
    // Several steps, so that the lasting overlap is refused as well as the entry.
    s.Steps(5);
    EXPECT_EQ(s.ball->owner, s.a);
    EXPECT_TRUE(s.journal.grabs.empty());
    EXPECT_FALSE(s.HeldShown());

    // The ball has been in the volume for five steps, so the take has to come from the continuing
    // overlap and not from a fresh entry.
    s.ball->owner = nullptr;
    s.Steps(1);
    EXPECT_EQ(s.ball->owner, &c);
    EXPECT_EQ(s.journal.grabs, std::vector<bool>{false});
}

// Writes what the zone sensor reported and the value it left, in report order.
class ZoneProbe : public platform::Component {
public:
    // Both pointers are borrowed; the probe owns neither the character nor the log.
    ZoneProbe(const CharacterManagerSC* c, std::vector<std::string>* out) : c_(c), out_(out) {}
    ZoneProbe(const ZoneProbe&) = default;
    void OnTriggerEnter(platform::Collider& o) override { Log("enter", o); }
    void OnTriggerLeave(platform::Collider& o) override { Log("leave", o); }

private:
    void Log(const char* what, platform::Collider& o) {
        const platform::Transform* t = &o.GetTransform();
        // Zones are told apart by the address of their transform. Other colliders leave this null
        // and are not logged.
        const char* zone = t == c_->point2Collider ? "2" : t == c_->point5Collider ? "5" : nullptr;
        if (zone)
            out_->push_back(std::string(what) + " " + zone + " -> " + std::to_string(c_->point));
    }
    const CharacterManagerSC* c_;
    std::vector<std::string>* out_;
};

TEST(TriggerRelays, ZoneSensorWalkingFromTwoIntoFiveReadsThreeThenFive) {
    MatchScene s;
    CharacterManagerSC& c = *s.a;
    auto& scene = s.engine.GetScene();
    // A metre of 3-point floor between the two volumes.
    c.point2Collider = &Volume(scene, "Zone2", {-3, 1, 2}, {4, 2, 2}).GetTransform();
    // With a depth of 2 the first box covers z 1 to 3 and this one z 4 to 6, which leaves the gap
    // from 3 to 4.
    c.point5Collider = &Volume(scene, "Zone5", {-3, 1, 5}, {4, 2, 2}).GetTransform();
    std::vector<std::string> seen;
    // Added to the sensor's own object after the sensor, so each line shows the point value the
    // sensor has already written for that event.
    c.pointTrigger->AddComponent<ZoneProbe>(&c, &seen);
    c.mover->SetPosition({-3, 0, 2});
    s.Steps(1);
    EXPECT_EQ(c.point, 2);
    // Steps of 0.1 m are far smaller than the gap, so leaving one zone and entering the other fall
    // into different steps. The walk ends below z = 5.5, still inside the second zone.
    for (float z = 2.1f; z < 5.5f; z += 0.1f) {
        c.mover->SetPosition({-3, 0, z});
        s.Steps(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"enter 2 -> 2", "leave 2 -> 3", "enter 5 -> 5"}));
    EXPECT_EQ(c.point, 5);
}

// Counts what reaches the character, which has no scoring rules of its own here.
class CountingGoal : public GoalTriggerController {
public:
    int goals = 0;

protected:
    void Goal() override {
        ++goals;
        // The base handler still runs, so the count is taken on top of the real behaviour.
        GoalTriggerController::Goal();
    }
};

TEST(TriggerRelays, ScoreVolumeCountsOnlyTheHoopsShooterOnceTheRimArmedIt) {
    MatchScene s;
    auto& scene = s.engine.GetScene();
    auto& rim = Volume(scene, "Rim", {0, 3, 5}, {0.6f, 0.2f, 0.6f});
    rim.AddComponent<HoopTriggerController>();
    // The rim box spans y 2.9 to 3.1 and this one 2.6 to 2.8, so a ball dropped from 3.4 meets the
    // rim first. The wait for y below 2.2 ends once it is past both.
    auto& score = Volume(scene, "Score", {0, -0.3f, 0}, {0.5f, 0.2f, 0.5f}, &rim.GetTransform());
    auto& goal = score.AddComponent<CountingGoal>();
    goal.characterManagerSC = s.a;

    struct Case {
        const char* name;
        CharacterManagerSC* shooter;
        int goals;
    } cases[] = {
        {"own shooter", s.a, 1}, {"other side's shooter", s.b, 0}, {"no shot", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score.SetActive(false);  // as at a shot's release
        goal.goals = 0;
        s.ball->whoisShooting = c.shooter;
        s.PlaceBall({0, 3.4f, 5});
        ASSERT_TRUE(s.StepUntil([&] { return s.ball->GetTransform().Position().y < 2.2f; }, 100));
        // Arming does not depend on the shooter: the volume is on in all three cases, and only the
        // goal count differs.
        EXPECT_TRUE(score.ActiveSelf());
        EXPECT_EQ(goal.goals, c.goals);
    }
}

// Counts the goals the bus announces.
struct GoalCount {
    int goals = 0;
    void Goal(int, Vec3, bool) { ++goals; }
};

TEST(TriggerRelays, FastBallThroughTheShippedRimStillArmsTheScoreVolume) {
    GoalCount count;
    MatchScene s(test::SceneOptions{true, true});
    bus().OnGoal.Subscribe(&count, &GoalCount::Goal);
    platform::Transform& rim = *s.a->myHoopController->trigger;
    platform::SceneObject& score = rim.Child(0).Object();
    // Above 10 m/s the ball overlaps the 0.16 m rim volume during a single step.
    for (float speed : {3.f, 8.f, 12.f, 15.f}) {
        SCOPED_TRACE(speed);
        score.SetActive(false);  // as at a shot's release
        count.goals = 0;
        s.a->goal = false;  // one goal per shot: each case is a new shot
        s.ball->whoisShooting = s.a;
        s.PlaceBall(rim.Position() + Vec3(0.f, 0.6f, 0.f));
        // Set after the placement and before the first step, so the fall starts at the speed under
        // test.
        s.ball->rgBody->SetVelocity({0.f, -speed, 0.f});
        ASSERT_TRUE(s.StepUntil(
            [&] { return s.ball->GetTransform().Position().y < rim.Position().y - 0.6f; }, 50));
        EXPECT_TRUE(score.ActiveSelf());
        EXPECT_EQ(count.goals, 1);
        s.a->santra = false;  // the goal's restart is not under test
        s.b->corner = false;
    }
    bus().OnGoal.Unsubscribe(&count, &GoalCount::Goal);
}

// The counterpart of the held-ball test: here the ball is free on arrival and must be taken on
// entry, without a second overlapping step.
TEST(TriggerRelays, BallThrownIntoTheGrabVolumeIsTakenAtTheFirstOverlap) {
    MatchScene s;
    CharacterManagerSC& c = *s.b;
    s.PlaceBall(MatchScene::InFrontOf(c));
    s.Steps(1);  // the first overlapping step reports only the entry
    EXPECT_EQ(s.ball->owner, &c);
    EXPECT_EQ(s.journal.grabs, std::vector<bool>{false});
}

TEST(TriggerRelays, DribbleBounceHitsTheFloorOnlyForTheHolder) {
    MatchScene s;
    CharacterManagerSC& c = *s.a;
    platform::SceneObject& dribble = c.ballBounceAnimator->Object();
    auto* sound = dribble.Get<SoundEventController>();
    ASSERT_NE(sound, nullptr);
    c.GrabBall();
    ASSERT_EQ(s.ball->owner, &c);
    Vec3 p = dribble.GetTransform().Position();
    // A floor hit is expected straight below the dribble object, at height 0.
    Vec3 floor{p.x, 0.f, p.z};
    // Emptied after the grab, so that only the sounds sent below are counted.
    s.journal = {};

    using Sounds = std::vector<std::pair<int, float>>;
    dribble.SendMessage("PlaySFX", 0);  // no bounce heard yet
    EXPECT_EQ(s.journal.sounds, (Sounds{{0, 0.f}}));
    EXPECT_TRUE(s.journal.groundHits.empty());
    // Both of these are floor hits: 1 is kept in soundId, and the 0 that follows counts because
    // the id is still 1.
    dribble.SendMessage("PlaySFX", 1);
    dribble.SendMessage("PlaySFX", 0);
    EXPECT_EQ(sound->soundId, 1);
    EXPECT_EQ(s.journal.sounds, (Sounds{{0, 0.f}, {1, 0.f}, {0, 0.f}}));
    EXPECT_EQ(s.journal.groundHits, (std::vector<Vec3>{floor, floor}));

    dribble.SendMessage("PlaySFX", 7);  // another sound replaces the bounce
    dribble.SendMessage("PlaySFX", 0);
    EXPECT_EQ(sound->soundId, 7);
    EXPECT_EQ(s.journal.groundHits.size(), 2u);

    dribble.SendMessage("PlaySFX", 1);
    // The 1 before this is the third hit, made while the character still holds the ball. After the
    // change of owner the 0 is still played, as the seventh sound, but adds no hit.
    s.ball->owner = s.b;
    dribble.SendMessage("PlaySFX", 0);
    EXPECT_EQ(s.journal.sounds.size(), 7u);
    EXPECT_EQ(s.journal.groundHits.size(), 3u);
}

TEST(TriggerRelays, LookAtTargetSnapsWhenWokenAndEasesAfter) {
    platform::Engine engine;
    auto& scene = engine.GetScene();
    auto& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({0, 0, 10});
    struct Case {
        bool immediate;
        float damp;
    } cases[] = {{true, 0.f}, {false, 5.f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.immediate);
        auto& mount = scene.CreateObject("Mount");
        // Kept inactive while the fields are filled in, so that switching it on is the moment the
        // look-at wakes with its final settings.
        mount.SetActive(false);
        mount.GetTransform().SetPosition({10, 0, 0});
        auto& look = mount.AddComponent<LookAtTarget>();
        look.immediateLookOnEnable = c.immediate;
        look.lookAtTransform = &target.GetTransform();
        look.damp = c.damp;
        mount.SetActive(true);
        // From the mount at (10, 0, 0) to the target at (0, 0, 10).
        Vec3 want = glm::normalize(Vec3(-10, 0, 10));
        float start = glm::dot(mount.GetTransform().Forward(), want);
        if (c.immediate) {
            EXPECT_NEAR(start, 1.f, 1e-5f);
        } else {
            // The wanted direction lies diagonally between the axes, so a mount still facing along
            // x or z gives at most about 0.71.
            EXPECT_LT(start, 0.9f);
            engine.Tick(0.02f);
            float one = glm::dot(mount.GetTransform().Forward(), want);
            EXPECT_GT(one, start);
            // One tick must turn it closer without arriving; the 200 ticks after that, 4 s in all,
            // must bring it there.
            EXPECT_LT(one, 0.99f);
            for (int i = 0; i < 200; ++i) engine.Tick(0.02f);
            EXPECT_NEAR(glm::dot(mount.GetTransform().Forward(), want), 1.f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace hr
