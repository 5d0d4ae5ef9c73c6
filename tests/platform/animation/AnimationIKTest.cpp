/*
 * Runs the look-at and inertia components on small bone chains through real engine ticks and
 * measures how the head ends up turned. Where an Animator is present, its pose has to be written
 * before these components adjust it in the same tick; the expected angles rest on that order.
 * Where nothing animates the bone, the component itself has to start again from the bone's own
 * rotation each frame. The animated rigs use the Player controller, whose idle pose and hit state
 * supply the numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/animation/AnimationIK.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"

namespace hr::platform {
namespace {

const std::filesystem::path kFixtures = ANIM_FIXTURES;
constexpr float kDt = 0.02f;

float DegreesBetween(Quat a, Quat b) {
    Quat d = glm::inverse(a) * b;
    return glm::degrees(2.f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// Degrees the bone's facing has turned right of +z, in the world.
float Yaw(const Transform& t) {
    Vec3 f = t.Forward();
    // With x first, the angle is measured from +z: facing +x gives 90 and facing -x gives -90.
    return glm::degrees(std::atan2(f.x, f.z));
}

// Hips (animated 1.0 high), spine and head 0.3 above each other: the head sits at 1.6.
SceneObject& MakeCharacter(Engine& engine) {
    Scene& s = engine.GetScene();
    SceneObject& root = s.CreateObject("Player");
    SceneObject& hips = s.CreateObject("Hips", &root.GetTransform());
    SceneObject& spine = s.CreateObject("Spine", &hips.GetTransform());
    spine.GetTransform().SetLocalPosition({0.f, 0.3f, 0.f});
    s.CreateObject("Head", &spine.GetTransform()).GetTransform().SetLocalPosition({0, 0.3f, 0});
    // The library is a temporary that is gone after this statement, while the animator goes on
    // using the controller, so loaded assets must outlive the library that loaded them.
    root.AddComponent<Animator>().SetController(
        &AnimationLibrary(kFixtures).LoadController("Player"));
    return root;
}

class AnimationIKTest : public ::testing::Test {
protected:
    // The hit state names a relay nobody registers here.
    void SetUp() override { debuglog::SetEcho(false); }
    void TearDown() override { debuglog::SetEcho(true); }
};

TEST_F(AnimationIKTest, LookAtTurnsTheAnimatedHeadTowardTheTarget) {
    // The limit is applied before the weight. With weight 0.5 and a limit of 30, the 45 degree
    // turn is cut to 30 and then halved to 15; weighting first would give 22.5, which is under the
    // limit and would pass through unchanged.
    struct Case {
        float weight, maxAngle, yaw;
    } cases[] = {
        {1.f, 90.f, 45.f},  {0.5f, 90.f, 22.5f}, {1.f, 30.f, 30.f},
        {0.5f, 30.f, 15.f}, {0.f, 90.f, 0.f},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& player = MakeCharacter(engine);
        SceneObject& ball = engine.GetScene().CreateObject("Ball");
        ball.GetTransform().SetPosition({10.f, 1.6f, 10.f});  // 45 degrees right, at head height
        auto& look = player.AddComponent<LookAtIK>();
        look.target = &ball.GetTransform();
        look.bonePath = "Hips/Spine/Head";
        look.weight = c.weight;
        look.maxAngle = c.maxAngle;
        Transform& head = *player.GetTransform().Find("Hips/Spine/Head");
        // Three frames in a row must give the same angle, which rules out both a turn that adds up
        // and one that eases in.
        for (int frame = 1; frame <= 3; ++frame) {
            engine.Tick(kDt);
            EXPECT_NEAR(Yaw(head), c.yaw, 0.01f)
                << "weight " << c.weight << ", max " << c.maxAngle << ", frame " << frame;
        }
        EXPECT_NEAR(head.Position().y, 1.6f, 1e-5f);
    }
}

TEST_F(AnimationIKTest, LookAtDoesNotPileUpOnABoneNothingAnimates) {
    Engine engine;
    SceneObject& turret = engine.GetScene().CreateObject("Turret");
    SceneObject& head = engine.GetScene().CreateObject("Head", &turret.GetTransform());
    SceneObject& ball = engine.GetScene().CreateObject("Ball");
    ball.GetTransform().SetPosition({10.f, 0.f, 10.f});
    auto& look = turret.AddComponent<LookAtIK>();
    look.target = &ball.GetTransform();
    look.bonePath = "Head";
    // The ball is 45 degrees away, beyond this limit. Starting from last frame's result would give
    // 20, then 40; starting from the bone's own rotation gives 20 every time.
    look.maxAngle = 20.f;
    for (int frame = 1; frame <= 5; ++frame) {
        engine.Tick(kDt);
        EXPECT_NEAR(Yaw(head.GetTransform()), 20.f, 0.01f) << "frame " << frame;
    }
    // Disabling gives the bone its own rotation back at once, without a tick, and exactly enough
    // to compare without a tolerance.
    look.SetEnabled(false);
    EXPECT_EQ(head.GetTransform().LocalRotation(), IdentityQuat());
    // Without a target the bone keeps what it had.
    look.SetEnabled(true);
    look.target = nullptr;
    engine.Tick(kDt);
    EXPECT_EQ(head.GetTransform().LocalRotation(), IdentityQuat());
}

TEST_F(AnimationIKTest, InertiaTrailsThePoseWhileEnabledOnly) {
    // The hit snaps the head to a 20 degree roll; with inertia it closes 1 - exp(-dt / 0.08) of
    // the gap per frame.
    struct Case {
        bool enabled;
        float roll[3];
    } cases[] = {
        {true,
         {20.f * (1.f - std::exp(-0.25f)), 20.f * (1.f - std::exp(-0.5f)),
          20.f * (1.f - std::exp(-0.75f))}},
        {false, {20.f, 20.f, 20.f}},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& player = MakeCharacter(engine);
        auto& inertia = player.AddComponent<IKInertia>();
        inertia.timeConstant = 0.08f;
        inertia.SetEnabled(c.enabled);
        Transform& head = *player.GetTransform().Find("Hips/Spine/Head");
        // A frame in idle first gives the inertia a level pose to trail from. The hit then lands
        // on frame 2, which is why the failure message adds 2.
        engine.Tick(kDt);
        player.Get<Animator>()->SetTrigger("Hit");
        for (int frame = 0; frame < 3; ++frame) {
            engine.Tick(kDt);
            EXPECT_NEAR(DegreesBetween(head.LocalRotation(), EulerDegrees({0, 0, c.roll[frame]})),
                        0.f, 0.01f)
                << (c.enabled ? "enabled" : "disabled") << ", frame " << frame + 2;
        }
        // Switched on halfway, it starts from the pose as it stands.
        if (!c.enabled) {
            inertia.SetEnabled(true);
            engine.Tick(kDt);
            EXPECT_NEAR(DegreesBetween(head.LocalRotation(), EulerDegrees({0, 0, 20.f})), 0.f,
                        0.01f);
        }
    }
}

}  // namespace
}  // namespace hr::platform
