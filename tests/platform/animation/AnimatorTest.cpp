/*
 * Drives an Animator frame by frame with fixture controllers and checks its state changes, fades,
 * blended poses, animation events and state relays. MakeRig builds a bone tree carrying an
 * EventProbe and an Animator, Step advances the engine, and the probe and the journal record what
 * happened on which frame. The journal, the relay counter and the relay registry are shared by the
 * tests, so the fixture resets the first two and registers its relays before each test. Expected
 * frame numbers follow from the 0.02 s step and the fixture clip lengths, and changing either one
 * moves them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"

namespace hr::platform {
namespace {

const std::filesystem::path kFixtures = ANIM_FIXTURES;
constexpr float kDt = 0.02f;

// Gives the angle between two rotations, from 0 to 180 whatever the signs of the quaternions, so a
// pose check comes down to one number being close to 0.
float DegreesBetween(Quat a, Quat b) {
    Quat d = glm::inverse(a) * b;
    return glm::degrees(2.f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

struct Heard {
    std::string name;
    int value;
    uint64_t frame;
};

// Stands in for game code: notes every animation event it hears, and the frame.
class EventProbe : public Component {
public:
    EventProbe() = default;
    // Copies the base part and leaves both the heard list and the callback empty, so a probe on an
    // instantiated object does not inherit events or a callback meant for the original.
    EventProbe(const EventProbe& other) : Component(other) {}
    void OnCreate() override {
        // The names are string literals, so the pointer captured by each handler stays valid after
        // the loop has ended. The handlers also capture this, which ties them to one probe.
        for (const char* name : {"Breathe", "Footstep", "Release"})
            RegisterMessage(name, [this, name](int v) {
                heard.push_back({name, v, GetTime().FrameCount()});
                // Runs after the event has been recorded, so a callback already finds it in the
                // list.
                if (onHeard) onHeard();
            });
    }
    std::vector<Heard> Of(std::string_view name) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.name == name) out.push_back(h);
        return out;
    }
    std::vector<uint64_t> FramesOf(std::string_view name) const {
        std::vector<uint64_t> out;
        // The vector returned by Of lives until the loop is over, because the range-for holds on
        // to it.
        for (const Heard& h : Of(name)) out.push_back(h.frame);
        return out;
    }
    std::vector<Heard> heard;
    std::function<void()> onHeard;
};

// Kept outside the tests because relays are built by registered factories and owned elsewhere, so
// a test has no handle on them. An entry reads like "ShotClock enter Player @1", with the frame
// last.
std::vector<std::string> journal;  // what relays did, in order
// Counts how often a factory ran, not how often a state was visited; the difference shows whether
// relays are reused.
int relaysMade = 0;

class JournalRelay : public StateRelay {
public:
    explicit JournalRelay(std::string name) : name_(std::move(name)) {}
    void OnStateEnter(Animator& a) override { Note(a, "enter"); }
    void OnStateExit(Animator& a) override { Note(a, "exit"); }

private:
    void Note(Animator& a, const char* what) {
        journal.push_back(name_ + " " + what + " " + a.Object().name + " @" +
                          std::to_string(a.GetTime().FrameCount()));
    }
    std::string name_;
};

// Holds references into the scene, so a Rig must not be used after its engine or its root object
// is gone.
struct Rig {
    SceneObject& root;
    Animator& animator;
    EventProbe& probe;

    // Dereferences the result of Find without a check, so the path has to exist in the rig.
    Transform& Bone(std::string_view path) const { return *root.GetTransform().Find(path); }
};

// The character of the fixtures, without its left arm: a bone the rig lacks is skipped.
Rig MakeRig(Engine& engine, const char* controller, std::string name = "Player") {
    Scene& s = engine.GetScene();
    SceneObject& root = s.CreateObject(std::move(name));
    SceneObject& hips = s.CreateObject("Hips", &root.GetTransform());
    SceneObject& spine = s.CreateObject("Spine", &hips.GetTransform());
    spine.GetTransform().SetLocalPosition({0.f, 0.3f, 0.f});
    s.CreateObject("Head", &spine.GetTransform()).GetTransform().SetLocalPosition({0, 0.3f, 0});
    s.CreateObject("ArmR", &spine.GetTransform()).GetTransform().SetLocalPosition({0.2f, 0, 0});
    auto& probe = root.AddComponent<EventProbe>();
    auto& animator = root.AddComponent<Animator>();
    // The controller outlives this temporary library, as loaded assets are shared. Setting it puts
    // the animator into the default state right away, before any tick.
    animator.SetController(&AnimationLibrary(kFixtures).LoadController(controller));
    return {root, animator, probe};
}

// The first tick of a new engine is frame 1, so Step with n on a fresh engine ends on frame n. The
// frame numbers in the tests below count on this.
void Step(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(kDt);
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        relaysMade = 0;
        // Celebrate, which the hit state also names, is left out on purpose; a later test depends
        // on it being unknown.
        for (const char* name : {"ShotClock", "CallStand"})
            StateRelays::Register(name, [name] {
                ++relaysMade;
                return std::make_unique<JournalRelay>(name);
            });
        debuglog::SetEcho(false);
        debuglog::Capture(&logged);
    }
    void TearDown() override {
        // The log was given a pointer to a member of this fixture, so it has to be detached before
        // the fixture is destroyed.
        debuglog::Capture(nullptr);
        debuglog::SetEcho(true);
    }
    std::vector<std::string> logged;
};

TEST_F(AnimatorTest, TriggerTakesItsTransitionAndIsConsumed) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    Animator& a = rig.animator;
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.SetTrigger("Jump");  // no transition uses it: it stays set
    engine.Tick(kDt);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.SetTrigger("Shoot");
    EXPECT_TRUE(a.GetBool("Shoot"));
    engine.Tick(kDt);
    EXPECT_EQ(a.CurrentStateName(), "Shoot");
    EXPECT_FALSE(a.GetBool("Shoot"));
    EXPECT_FALSE(a.IsInTransition());  // zero-length fade
    // The state is entered at time 0, and its clock first moves on the next tick. That is why the
    // following check expects one step, 0.02 of 0.45 s. Frame counts from an entry therefore start
    // one frame later.
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.f);
    engine.Tick(kDt);
    EXPECT_NEAR(a.NormalizedTime(), 0.02f / 0.45f, 1e-6f);

    EXPECT_TRUE(a.GetBool("Jump"));
    a.ResetTrigger("Jump");
    EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorTest, IntConditionsAndStateSpeed) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    rig.animator.SetInteger("Combo", 2);
    engine.Tick(kDt);
    EXPECT_EQ(rig.animator.CurrentStateName(), "Idle");
    rig.animator.SetInteger("Combo", 3);
    EXPECT_EQ(rig.animator.GetInteger("Combo"), 3);
    engine.Tick(kDt);  // frame 2: into Dunk, which plays the shot at half speed
    EXPECT_EQ(rig.animator.CurrentStateName(), "Dunk");
    // An integer is not consumed like a trigger, so it is set back by hand to keep the condition
    // from matching again.
    rig.animator.SetInteger("Combo", 0);
    Step(engine, 40);
    // The release at 0.31 s of the clip comes 0.62 s into the state.
    EXPECT_EQ(rig.probe.FramesOf("Release"), (std::vector<uint64_t>{33}));
}

TEST_F(AnimatorTest, EventFiresOnceOnItsFrameWithItsValue) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    rig.animator.SetTrigger("Shoot");
    Step(engine, 60);  // into the shot at frame 1, back to idle by frame 29
    auto releases = rig.probe.Of("Release");
    ASSERT_EQ(releases.size(), 1u);
    // Frame 16 is 15 steps in, at 0.30 s, and still short of the release.
    EXPECT_EQ(releases[0].frame, 17u);  // 16 steps of 0.02 s pass 0.31 s
    EXPECT_EQ(releases[0].value, 7);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerPass) {
    {
        Engine engine;
        Rig rig = MakeRig(engine, "Player");
        Step(engine, 120);
        // The idle clip lasts 1 s, or 50 frames. The default state counts from the first tick, so
        // frame 12 stands at 0.24 s and frame 13 at 0.26 s with the event in between, and it
        // repeats every 50 frames.
        EXPECT_EQ(rig.probe.FramesOf("Breathe"), (std::vector<uint64_t>{13, 63, 113}));
        for (const Heard& h : rig.probe.Of("Breathe")) EXPECT_EQ(h.value, 3);
    }
    {
        // Two and a half passes in one frame still hear each pass.
        Engine engine;
        Rig rig = MakeRig(engine, "Player");
        rig.animator.speed = 10.f;
        // 0.25 s at speed 10 is 2.5 s of a 1 s clip, which passes the event three times.
        // Normalized time keeps counting the passes and reads 2.5, not 0.5.
        engine.Tick(0.25f);
        EXPECT_EQ(rig.probe.FramesOf("Breathe"), (std::vector<uint64_t>{1, 1, 1}));
        EXPECT_NEAR(rig.animator.NormalizedTime(), 2.5f, 1e-5f);
    }
}

TEST_F(AnimatorTest, ExitRelayRunsWhenTheFadeOutOfTheStateEnds) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    Animator& a = rig.animator;
    a.SetTrigger("Shoot");
    std::vector<uint64_t> fading;
    for (int i = 0; i < 40; ++i) {
        engine.Tick(kDt);
        if (a.IsInTransition()) fading.push_back(engine.GetTime().FrameCount());
        if (engine.GetTime().FrameCount() == 26) {
            // While fading, the current state is still the one being left and the next state is
            // the one coming in. They change over when the fade ends, not when it starts.
            EXPECT_EQ(a.CurrentStateName(), "Shoot");
            EXPECT_EQ(a.NextStateName(), "Idle");
        }
    }
    // The shot ends at frame 24 (0.46 s in); the 0.1 s fade to idle ends at frame 29.
    EXPECT_EQ(fading, (std::vector<uint64_t>{24, 25, 26, 27, 28}));
    // The journal relay would note both calls, yet one entry appears for each name: ShotClock is
    // tied to entering the state and CallStand to leaving it. The exit comes on frame 29, when the
    // fade is over, not on frame 24, when it begins.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"ShotClock enter Player @1", "CallStand exit Player @29"}));
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(a.NextStateName(), "");

    // One relay per animator, state and name, kept for the next visit.
    a.SetTrigger("Shoot");
    Step(engine, 40);
    EXPECT_EQ(journal.size(), 4u);
    // The second shot is entered on frame 41, and its exit comes 28 frames later like the first
    // one's, on frame 69. The guard's shot starts on frame 81 and ends on 109 in the same way.
    EXPECT_EQ(journal[3], "CallStand exit Player @69");
    EXPECT_EQ(relaysMade, 2);
    Rig guard = MakeRig(engine, "Player", "Guard");
    guard.animator.SetTrigger("Shoot");
    Step(engine, 40);
    // The guard has an animator of its own and so gets two more relays, while the second shot of
    // the first animator reused its pair.
    EXPECT_EQ(relaysMade, 4);
    EXPECT_EQ(journal.back(), "CallStand exit Guard @109");
}

TEST_F(AnimatorTest, BlendsTheTwoClipsAroundTheParameter) {
    Engine engine;
    Rig rig = MakeRig(engine, "Locomotion");
    // Walk at 0.5 holds the head straight on hips 1.0 high; run at 2.0 turns it 90 degrees on
    // hips 0.8 high.
    struct Case {
        float magnitude, yaw, hipsHeight;
    } cases[] = {
        {-1.f, 0.f, 1.f},       {0.5f, 0.f, 1.f},  {0.875f, 22.5f, 0.95f}, {1.25f, 45.f, 0.9f},
        {1.625f, 67.5f, 0.85f}, {2.f, 90.f, 0.8f}, {5.f, 90.f, 0.8f},
    };
    for (const Case& c : cases) {
        rig.animator.SetFloat("Magnitude", c.magnitude);
        // One tick per case on the same rig is enough, because the blend follows the parameter at
        // once without easing from the previous value.
        engine.Tick(kDt);
        EXPECT_NEAR(DegreesBetween(rig.Bone("Hips/Spine/Head").LocalRotation(),
                                   EulerDegrees({0.f, c.yaw, 0.f})),
                    0.f, 0.01f)
            << "magnitude " << c.magnitude;
        EXPECT_NEAR(rig.Bone("Hips").LocalPosition().y, c.hipsHeight, 1e-5f)
            << "magnitude " << c.magnitude;
    }
}

TEST_F(AnimatorTest, BlendedClipsShareNormalizedTimeAndTheHeavierOneSpeaks) {
    // The walk lasts 1.0 s and the run 0.5 s. With weights 0.75 and 0.25 the blend lasts 0.875 s,
    // and with them swapped 0.625 s. The footstep comes near half a pass: frame 21 is at 0.48 and
    // frame 22 at 0.503 in the first case, frames 15 and 16 at 0.48 and 0.512 in the second.
    struct Case {
        float magnitude;
        double length;  // of the blend: the clips' lengths by weight
        int footstep;   // the value of the heavier clip's event
        uint64_t frame;
    } cases[] = {
        {0.875f, 0.75 * 1.0 + 0.25 * 0.5, 1, 22},
        {1.625f, 0.25 * 1.0 + 0.75 * 0.5, 2, 16},
    };
    for (const Case& c : cases) {
        Engine engine;
        Rig rig = MakeRig(engine, "Locomotion");
        rig.animator.SetFloat("Magnitude", c.magnitude);
        Step(engine, 9);
        double normalized = 9 * 0.02 / c.length;
        EXPECT_NEAR(rig.animator.NormalizedTime(), normalized, 1e-5) << c.magnitude;
        // Both clips raise the arm 40 degrees over one pass.
        EXPECT_NEAR(DegreesBetween(rig.Bone("Hips/Spine/ArmR").LocalRotation(),
                                   EulerDegrees({static_cast<float>(40 * normalized), 0, 0})),
                    0.f, 0.01f)
            << c.magnitude;
        // Thirty frames make 0.6 s, which stays inside the first pass of both blends (0.69 and
        // 0.96), so one footstep is expected. Two would mean that both clips had spoken.
        Step(engine, 21);
        auto steps = rig.probe.Of("Footstep");
        ASSERT_EQ(steps.size(), 1u) << c.magnitude;
        EXPECT_EQ(steps[0].value, c.footstep);
        EXPECT_EQ(steps[0].frame, c.frame);
    }
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeEventsAndTransitions) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    Animator& a = rig.animator;
    a.speed = 0.f;
    a.SetTrigger("Shoot");
    Step(engine, 50);
    EXPECT_TRUE(rig.probe.heard.empty());
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.f);
    // The trigger survives the freeze, since no transition was looked at, and it takes effect on
    // the first frame that runs again.
    EXPECT_TRUE(a.GetBool("Shoot"));
    EXPECT_TRUE(journal.empty());

    a.speed = 1.f;
    engine.Tick(kDt);  // frame 51
    EXPECT_EQ(a.CurrentStateName(), "Shoot");
    // Ends on frame 76: the shot was entered on 51, its release comes 16 frames later and its fade
    // 23 frames later.
    Step(engine, 25);  // the release at frame 67; the fade out starts at frame 74
    EXPECT_EQ(rig.probe.FramesOf("Release"), (std::vector<uint64_t>{67}));
    ASSERT_TRUE(a.IsInTransition());

    // Frozen mid-fade, the fade neither moves on nor ends.
    a.speed = 0.f;
    Quat arm = rig.Bone("Hips/Spine/ArmR").LocalRotation();
    Step(engine, 20);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Shoot");
    // Compared without a tolerance: a frozen fade has to give the very same pose each frame.
    EXPECT_EQ(rig.Bone("Hips/Spine/ArmR").LocalRotation(), arm);
    EXPECT_EQ(journal, (std::vector<std::string>{"ShotClock enter Player @51"}));

    a.speed = 1.f;
    // The freeze ended on frame 96, and the three steps still needed bring the end of the fade to
    // frame 99.
    Step(engine, 4);  // 0.04 s of the fade were gone; 0.06 s remain
    EXPECT_EQ(journal.back(), "CallStand exit Player @99");
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateAndItsConditions) {
    // Hit (0.3 s) goes back to idle from half its length on, once grounded.
    struct Case {
        int groundedFrom;  // the frame before which Grounded turns true
        uint64_t idleAt;
    } cases[] = {{1, 9}, {5, 9}, {9, 9}, {20, 20}};
    for (const Case& c : cases) {
        Engine engine;
        Rig rig = MakeRig(engine, "Player");
        Animator& a = rig.animator;
        a.SetBool("Grounded", false);
        a.SetTrigger("Hit");
        // Zero stands for not reached, which works because frames count from 1; the loop stops at
        // the first frame in idle.
        uint64_t idleAt = 0;
        for (int frame = 1; frame <= 30 && !idleAt; ++frame) {
            if (frame == c.groundedFrom) a.SetBool("Grounded", true);
            engine.Tick(kDt);
            if (a.CurrentStateName() == "Idle") idleAt = engine.GetTime().FrameCount();
        }
        EXPECT_EQ(idleAt, c.idleAt) << "grounded from frame " << c.groundedFrom;
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndComeFirst) {
    // The frame counts place each case where it has to be. 30 frames outlast the half-second fade
    // into locomotion, 2 frames leave idle in the middle of that fade, and 25 falls inside the
    // fade out of the shot, which covers frames 24 to 28.
    struct Case {
        const char* from;
        void (*enter)(Animator&);
        int frames;
        bool fading;  // an any-state transition cuts into a fade too
    } cases[] = {
        {"Idle", [](Animator&) {}, 2, false},
        {"Shoot", [](Animator& a) { a.SetTrigger("Shoot"); }, 2, false},
        {"Locomotion", [](Animator& a) { a.SetFloat("Magnitude", 1.f); }, 30, false},
        {"Idle", [](Animator& a) { a.SetFloat("Magnitude", 1.f); }, 2, true},
        {"Shoot", [](Animator& a) { a.SetTrigger("Shoot"); }, 25, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        Rig rig = MakeRig(engine, "Player");
        c.enter(rig.animator);
        Step(engine, c.frames);
        // Confirms the starting point before the hit. In the fading cases the name is still that
        // of the state being left.
        ASSERT_EQ(rig.animator.CurrentStateName(), c.from);
        ASSERT_EQ(rig.animator.IsInTransition(), c.fading);
        // Drops the entry noted on the way into the shot, so that what remains comes from the hit
        // alone.
        journal.clear();
        rig.animator.SetTrigger("Hit");
        engine.Tick(kDt);
        EXPECT_EQ(rig.animator.CurrentStateName(), "Hit") << "from " << c.from;
        EXPECT_FALSE(rig.animator.IsInTransition());
        EXPECT_FALSE(rig.animator.GetBool("Hit"));
        // A shot cut short is left all the same.
        if (std::string_view(c.from) == "Shoot") {
            // The exit relay runs on the very frame of the cut, even when the shot was already
            // fading out, and it runs once.
            EXPECT_EQ(journal, (std::vector<std::string>{"CallStand exit Player @" +
                                                         std::to_string(c.frames + 1)}));
        }
    }

    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    Animator& a = rig.animator;
    // Both match in idle: the any-state transition wins and the shot waits.
    a.SetBool("Grounded", false);
    a.SetTrigger("Shoot");
    a.SetTrigger("Hit");
    Step(engine, 5);
    EXPECT_EQ(a.CurrentStateName(), "Hit");
    EXPECT_TRUE(a.GetBool("Shoot"));
    // Into the state it is in only where the transition allows it.
    float before = a.NormalizedTime();
    a.SetTrigger("Hit");
    engine.Tick(kDt);
    EXPECT_EQ(a.CurrentStateName(), "Hit");
    // Time has moved on, so the second hit did not restart the state. The Stumble trigger below
    // leads into the same state but is allowed to re-enter it, which shows as time going back to
    // 0.
    EXPECT_GT(a.NormalizedTime(), before);
    EXPECT_TRUE(a.GetBool("Hit"));  // not taken, not consumed
    a.ResetTrigger("Hit");
    a.SetTrigger("Stumble");
    engine.Tick(kDt);
    EXPECT_EQ(a.CurrentStateName(), "Hit");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.f);
    // Landing ends the hit, then the waiting shot goes.
    a.SetBool("Grounded", true);
    // The stumble restarted the hit on frame 7. Half its length is passed 8 frames later, on frame
    // 15, and frame 16 leaves room for the shot that was waiting.
    Step(engine, 9);
    EXPECT_EQ(a.CurrentStateName(), "Shoot");
}

TEST_F(AnimatorTest, CrossFadeBlendsPosesAndBothStatesFireEvents) {
    {
        Engine engine;
        Rig rig = MakeRig(engine, "Player");
        rig.animator.SetTrigger("Shoot");
        // The shot reaches -88 at 0.44 s and holds -90 from frame 24 on, where the fade to the
        // level arm begins. On frame 26, 0.04 of 0.1 s has gone, so 60 percent of -90 is left:
        // -54. On frame 28 it is 20 percent, or -18.
        struct Case {
            uint64_t frame;
            float pitch;  // of the arm: -90 at the end of the shot, 0 in idle
        } cases[] = {{23, -88.f}, {24, -90.f}, {26, -54.f}, {28, -18.f}, {29, 0.f}};
        for (const Case& c : cases) {
            // Steps on to an absolute frame, so the cases have to be listed in rising order.
            Step(engine, static_cast<int>(c.frame - engine.GetTime().FrameCount()));
            EXPECT_NEAR(DegreesBetween(rig.Bone("Hips/Spine/ArmR").LocalRotation(),
                                       EulerDegrees({c.pitch, 0.f, 0.f})),
                        0.f, 0.01f)
                << "frame " << c.frame;
        }
    }
    {
        // Idle keeps playing under the half-second fade into locomotion.
        Engine engine;
        Rig rig = MakeRig(engine, "Player");
        rig.animator.SetFloat("Magnitude", 1.f);
        std::vector<uint64_t> fading;
        for (int i = 0; i < 30; ++i) {
            engine.Tick(kDt);
            if (rig.animator.IsInTransition()) fading.push_back(engine.GetTime().FrameCount());
        }
        ASSERT_EQ(fading.size(), 25u);
        EXPECT_EQ(fading.front(), 1u);
        EXPECT_EQ(fading.back(), 25u);
        // The breath comes from idle, the state being faded out, which still fires its events. The
        // next one would be on frame 63, beyond this run.
        EXPECT_EQ(rig.probe.FramesOf("Breathe"), (std::vector<uint64_t>{13}));
        // At magnitude 1.0 the run weighs a third, so the blend lasts about 0.83 s. Entered on
        // frame 1, it passes the middle 21 steps later, still within the fade.
        EXPECT_EQ(rig.probe.FramesOf("Footstep"), (std::vector<uint64_t>{22}));
        EXPECT_EQ(rig.animator.CurrentStateName(), "Locomotion");
    }
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedOnceAndIgnored) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    Animator& a = rig.animator;
    // The three rounds repeat the same mistakes, but the log must hold one line for each distinct
    // problem.
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Speed", 2.f);
        a.SetBool("Magnitude", true);
        EXPECT_FLOAT_EQ(a.GetFloat("Nope"), 0.f);
    }
    // The bool write did not reach the float parameter, which still has its initial value.
    EXPECT_FLOAT_EQ(a.GetFloat("Magnitude"), 0.f);
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "Animator on Player: no parameter \"Speed\" in controller \"Player\"",
                          "Animator on Player: parameter \"Magnitude\" is a float, not a bool",
                          "Animator on Player: no parameter \"Nope\" in controller \"Player\"",
                      }));
}

TEST_F(AnimatorTest, UnregisteredRelayIsLoggedOnceAndMadeOnceRegistered) {
    // The registry outlives a test, so the name is cleared first, whatever was registered earlier.
    StateRelays::Unregister("Celebrate");
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    Animator& a = rig.animator;
    // Ten frames cover the whole hit, entered on the first and left on the ninth. The assertion
    // inside returns from the lambda and does not end the test.
    auto hitAndRecover = [&] {
        a.SetTrigger("Hit");
        Step(engine, 10);
        ASSERT_EQ(a.CurrentStateName(), "Idle");
    };
    hitAndRecover();
    hitAndRecover();
    EXPECT_EQ(logged, (std::vector<std::string>{"Animator on Player: no state relay "
                                                "\"Celebrate\" registered (state \"Hit\")"}));
    // The animator must look the name up again on the next visit and not remember that it failed.
    // The third hit starts on frame 21 and leaves on frame 29.
    StateRelays::Register("Celebrate", [] { return std::make_unique<JournalRelay>("Celebrate"); });
    hitAndRecover();
    EXPECT_EQ(journal, (std::vector<std::string>{"Celebrate exit Player @29"}));
    // Removes the relay again, so that other tests find the name unknown.
    StateRelays::Unregister("Celebrate");
    EXPECT_FALSE(StateRelays::IsRegistered("Celebrate"));
}

TEST_F(AnimatorTest, CopiesStartOverOnTheirOwnBones) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    rig.animator.SetTrigger("Shoot");
    Step(engine, 10);
    SceneObject& copy = engine.GetScene().Instantiate(rig.root);
    auto* twin = copy.Get<Animator>();
    ASSERT_NE(twin, nullptr);
    // The copy was made in the middle of a shot but begins in the default state; neither the
    // current state nor its progress is carried over.
    EXPECT_EQ(twin->CurrentStateName(), "Idle");
    Quat original = rig.Bone("Hips/Spine/ArmR").LocalRotation();
    Step(engine, 1);
    // The copy's idle holds its own arm level; the original is still shooting.
    EXPECT_NEAR(DegreesBetween(copy.GetTransform().Find("Hips/Spine/ArmR")->LocalRotation(),
                               IdentityQuat()),
                0.f, 1e-3f);
    EXPECT_GT(DegreesBetween(rig.Bone("Hips/Spine/ArmR").LocalRotation(), original), 1.f);
    // The copy's animator is registered with the system as well, next to the original's.
    EXPECT_EQ(engine.Service<AnimationSystem>().AnimatorCount(), 2u);
}

// Stands in for a mesh: nothing of the game reads it.
class Look : public Component {
public:
    // This answer lets the animator leave the bone above it unposed while nothing is drawn.
    bool OnlyShows() const override { return true; }
};

TEST_F(AnimatorTest, WhileNothingIsDrawnABoneHoldingOnlyMeshesRests) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    Scene& s = engine.GetScene();
    Transform& arm = rig.Bone("Hips/Spine/ArmR");
    s.CreateObject("Sleeve", &arm).AddComponent<Look>();
    rig.animator.SetTrigger("Shoot");
    Step(engine, 10);
    // Ten frames into the shot the arm would be well down; it is still level because the sleeve is
    // all it carries.
    EXPECT_NEAR(DegreesBetween(arm.LocalRotation(), IdentityQuat()), 0.f, 1e-3f);
    // Something to follow on the arm (a marker the ball is held at): the arm moves again.
    SceneObject& marker = s.CreateObject("Hold", &arm);
    Step(engine, 1);
    Quat moved = arm.LocalRotation();
    EXPECT_GT(DegreesBetween(moved, IdentityQuat()), 1.f);
    // Gone again, the arm rests; drawn, every bone moves.
    s.Destroy(marker);
    // This frame lets the destruction take effect, so the pose to compare with is read after it.
    // The arm stays where it was last posed and does not go back to level.
    Step(engine, 1);
    Quat resting = arm.LocalRotation();
    Step(engine, 1);
    EXPECT_EQ(arm.LocalRotation(), resting);
    engine.SetDrawn(true);
    // The shot is still running on this frame, so a bone that is posed again must differ from
    // where it rested.
    Step(engine, 1);
    EXPECT_GT(DegreesBetween(arm.LocalRotation(), resting), 1.f);
}

TEST_F(AnimatorTest, AnEventHandlerMayDestroyItsObject) {
    Engine engine;
    Rig rig = MakeRig(engine, "Player");
    // At 2.5 passes in the frame, three events are due. After the first handler destroys the
    // object, the other two must not be delivered.
    rig.animator.speed = 10.f;  // three breaths in the frame; the first one ends it
    int heard = 0;
    rig.probe.onHeard = [&] {
        ++heard;
        engine.GetScene().Destroy(rig.root);
    };
    engine.Tick(0.25f);  // the object is gone at the end of it
    EXPECT_EQ(heard, 1);
    // A further tick must run without touching the destroyed animator, and the system must have
    // dropped it from its count. The rig's references are dead by now and are not used again.
    engine.Tick(kDt);
    EXPECT_EQ(engine.Service<AnimationSystem>().AnimatorCount(), 0u);
}

}  // namespace
}  // namespace hr::platform
