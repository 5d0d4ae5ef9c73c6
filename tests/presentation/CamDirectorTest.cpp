/*
 * Runs the camera rig in a match scene and checks where it looks, which mount holds the camera and
 * what it raises in return. CamRig builds the scene and adds the rig; the tests then call Setup,
 * raise camera events on the bus and step the engine, because the effects unfold over several
 * steps. Match state passes through GlobalVariables, which outlasts a scene, so flags left there
 * would reach the next test. The Shake fixture does without the rig and reads the local position
 * of one CamShake directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/LookAtTarget.h"
#include "characters/MatchScene.h"
#include "foundation/Config.h"
#include "platform/assets/Scenes.h"
#include "platform/core/DebugLog.h"
#include "platform/curves/Curve.h"
#include "presentation/CamController.h"
#include "presentation/CamShake.h"
#include "presentation/ParticlePrefabs.h"
#include "support/BusFixture.h"
#include "support/TempDir.h"

namespace hr {
namespace {

using platform::SceneObject;
using platform::Vec3;

struct Celebrations {
    int count = 0;
    void Heard() { ++count; }
};

// The shipped rig on a bare floor with the shipped characters and ball.
class CamRig {
public:
    explicit CamRig(test::SceneOptions options = {}) : match(options) {
        // The rig is instantiated into the scene that the match member has already built, so the
        // characters and the ball exist before it does.
        root = &platform::Resources::Instantiate(match.engine.GetScene(), "CamSetup");
        cam = root->FindInChildren<CamController>(true);
        bus().OnEndMatchCelebrations.Subscribe(&heard, &Celebrations::Heard);
    }
    // The flag is global, so a test that ends in the middle of a close-up would otherwise hand it
    // to the next rig.
    ~CamRig() { GlobalVariables::santraCam = false; }

    platform::Transform& Rig() const { return cam->GetTransform(); }
    platform::Transform* CameraHolder() const { return cam->camSwitchTransform->Parent(); }
    // The mount the camera sits on, or null when it is on its normal holder.
    SceneObject* Mount() const {
        // A mount is recognised by its LookAtTarget. The camera's switch transform sits under a
        // holder, and that holder's parent carries the component only while the camera is on a
        // mount.
        platform::Transform* up = CameraHolder() ? CameraHolder()->Parent() : nullptr;
        return up && up->Object().Get<LookAtTarget>() ? &up->Object() : nullptr;
    }
    static bool AllAsleep(const std::vector<SceneObject*>& mounts) {
        for (SceneObject* m : mounts)
            if (m->ActiveSelf()) return false;
        return true;
    }

    Celebrations heard;  // outlives the bus that calls it
    test::MatchScene match;
    SceneObject* root = nullptr;
    CamController* cam = nullptr;
};

float AngleTo(const platform::Transform& t, Vec3 point) {
    Vec3 want = glm::normalize(point - t.Position());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // so it is clamped first. The point must differ from the transform's position, or the
    // direction has no length to normalise.
    return glm::degrees(std::acos(std::clamp(glm::dot(t.Forward(), want), -1.f, 1.f)));
}

TEST(CamDirector, WithoutABallItFollowsTheClampedOrigin) {
    CamRig r;
    r.match.engine.GetScene().Destroy(r.match.ball->Object());
    // One step after the destroy, the global ball handle reads as empty, which the assertion below
    // confirms before the rig is set up.
    r.match.Steps(1);
    ASSERT_FALSE(GlobalVariables::ballController);
    r.cam->limitX = {1.f, 2.f};
    r.cam->limitZ = {-3.f, -2.f};
    r.cam->globaOffset = {0.f, 0.5f, 0.f};
    r.cam->Setup();
    Vec3 offset = r.cam->offset;
    r.match.Steps(300);
    EXPECT_EQ(r.cam->FindCenterPoint(), Vec3(0.f));
    // The centre is the origin, which lies outside both limits, so each axis goes to its nearest
    // end: x from 0 up to 1 in [1, 2], z from 0 down to -2 in [-3, -2].
    EXPECT_EQ(r.cam->targetPos, Vec3(1, 0, -2));
    // The rig settles at the clamped target plus the offset taken by Setup plus globaOffset, whose
    // 0.5 is the height added here. The 300 steps give the smoothed movement time to converge
    // within a thousandth.
    EXPECT_LT(glm::length(r.Rig().Position() - (offset + Vec3(1, 0.5f, -2))), 1e-3f);
    Vec3 look{1.f * r.cam->xFollowMult, r.cam->lookYOffset, -2.f};
    EXPECT_LT(AngleTo(r.Rig(), look), 0.5f);
}

// The expected points lie 0.8 of the way from the player to the centre of the box. With all in
// play the box spans x -3 to 3, y 0 to 0.125 and z -6 to 0, so its centre is (0, 0.0625, -3); from
// x = -3 that gives -3 + 0.8 * 3 = -0.6, and z = 0.8 * -3 = -2.4. In practice the box ends at the
// origin, its centre x is -1.5, and the result is -3 + 0.8 * 1.5 = -1.8. Once the match is over
// the centre is the origin.
TEST(CamDirector, CentreLeansFromThePlayerTowardTheBox) {
    struct Case {
        const char* name;
        bool opponent, ballShown, gameOver;
        Vec3 expected;
    } cases[] = {
        // player (-3, 0, 0), opponent (3, 0, 0), ball (0, 0.125, -6); the box holds the origin
        {"all in play", true, true, false, {-0.6f, 0.05f, -2.4f}},
        {"ball put away", true, false, false, {-0.6f, 0.f, 0.f}},
        {"practice", false, true, false, {-1.8f, 0.05f, -2.4f}},
        {"match over", true, true, true, {0.f, 0.f, 0.f}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        CamRig r({.court = false, .opponent = c.opponent});
        // An inactive ball drops out of the box, which is why z falls back to 0 in the second
        // case.
        r.match.ball->Object().SetActive(c.ballShown);
        GlobalVariables::gameOver = c.gameOver;
        EXPECT_LT(glm::length(r.cam->FindCenterPoint() - c.expected), 1e-4f);
    }
}

TEST(CamDirector, FollowingWaitsForSetup) {
    CamRig r;
    Vec3 start = r.Rig().Position();
    r.match.Steps(20);
    EXPECT_FALSE(r.cam->run);
    EXPECT_EQ(r.Rig().Position(), start);
    r.cam->Setup();
    EXPECT_TRUE(r.cam->run);
    // Setup takes the rig's current position as the follow offset, so the rig has to stand where
    // it belongs before the call.
    EXPECT_EQ(r.cam->offset, start);
}

TEST(CamDirector, DunkMountsRepeatEveryThreeInTheShuffledOrder) {
    CamRig r;
    r.cam->Setup();
    ASSERT_EQ(r.cam->leftDunkCams.size(), 3u);
    std::set<std::string> names;
    for (SceneObject* m : r.cam->leftDunkCams) names.insert(m->name);
    // The names are compared as a set because the order is shuffled; the loop below then takes
    // whatever order the list holds as the one to expect.
    EXPECT_EQ(names, (std::set<std::string>{"Left0", "Left1", "Left2"}));
    EXPECT_TRUE(CamRig::AllAsleep(r.cam->leftDunkCams));

    std::vector<SceneObject*> seen;
    for (int i = 0; i < 6; ++i) {
        bus().OnCamDunkEffect.Raise(true);
        SceneObject* m = r.Mount();
        ASSERT_NE(m, nullptr);
        seen.push_back(m);
        EXPECT_TRUE(m->ActiveSelf());
        EXPECT_EQ(m->Get<LookAtTarget>()->lookAtTransform, r.match.a->particleTrailHolder);
        EXPECT_EQ(r.cam->camSwitchTransform->LocalPosition(), Vec3(0.f));
        r.match.Steps(3);
        bus().OnCamStopDunkEffect.Raise();
        EXPECT_EQ(r.CameraHolder(), r.cam->switchCamHolder);
        // Stopping the effect has to put the camera back on its holder and the mount back to
        // sleep, or the next dunk would start with two mounts awake.
        EXPECT_TRUE(CamRig::AllAsleep(r.cam->leftDunkCams));
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(seen[i], r.cam->leftDunkCams[i % 3]) << i;

    bus().OnCamDunkEffect.Raise(false);
    EXPECT_EQ(r.Mount(), r.cam->rightDunkCams[0]);
    // Each side keeps its own index. Six left dunks wrap the left one back to 0, and the single
    // right dunk moves only the right one, to 1.
    EXPECT_EQ(r.cam->leftDunkCamInd, 0);
    EXPECT_EQ(r.cam->rightDunkCamkInd, 1);
}

// Close-ups may overlap: in the second case another one starts 5 steps after the first, while that
// is still running, and each raises the celebrations when it ends, giving 2. Away from game over a
// close-up ends without raising them.
TEST(CamDirector, SantraCameraRaisesTheCelebrationsOnlyAtGameOver) {
    struct Case {
        bool gameOver;
        int routines;
        int raised;
    } cases[] = {{true, 1, 1}, {true, 2, 2}, {false, 1, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameOver << " x" << c.routines);
        CamRig r;
        r.cam->Setup();
        GlobalVariables::gameOver = c.gameOver;
        for (int i = 0; i < c.routines; ++i) {
            bus().OnCamSantraEffect.Raise(true, 0.f, Config::santraCamEffectGameOverStopTime);
            r.match.Steps(5);
        }
        EXPECT_TRUE(GlobalVariables::santraCam);
        EXPECT_EQ(r.cam->endMatchMusicRytm->Enabled(), c.gameOver);
        SceneObject* m = r.Mount();
        ASSERT_NE(m, nullptr);
        EXPECT_NE(std::find(r.cam->santraPlayerCams.begin(), r.cam->santraPlayerCams.end(), m),
                  r.cam->santraPlayerCams.end());
        EXPECT_EQ(m->Get<LookAtTarget>()->lookAtTransform, &r.match.a->GetTransform());

        r.match.Steps(150);  // past the longest close-up
        EXPECT_EQ(r.heard.count, c.raised);
        EXPECT_FALSE(GlobalVariables::santraCam);
        EXPECT_EQ(r.CameraHolder(), r.cam->switchCamHolder);
        EXPECT_TRUE(CamRig::AllAsleep(r.cam->santraPlayerCams));
        EXPECT_TRUE(CamRig::AllAsleep(r.cam->santraNpcCams));
        EXPECT_EQ(r.cam->cammEffectAnimator->GetBool(Config::animatorGameOver), c.gameOver);
    }
}

TEST(CamDirector, OpponentCloseUpAimsAtTheOpponent) {
    CamRig r;
    r.cam->Setup();
    bus().OnCamSantraEffect.Raise(false, 0.2f, Config::santraCamEffectStopTime);
    r.match.Steps(5);
    EXPECT_EQ(r.Mount(), nullptr);  // still waiting out the delay
    // The flag goes up as soon as the close-up is requested, before its delay has passed, so it
    // cannot be read as a sign that the camera is already on a mount.
    EXPECT_TRUE(GlobalVariables::santraCam);
    r.match.Steps(10);
    ASSERT_NE(r.Mount(), nullptr);
    EXPECT_EQ(r.Mount(), r.cam->santraNpcCams[0]);
    EXPECT_EQ(r.Mount()->Get<LookAtTarget>()->lookAtTransform, &r.match.b->GetTransform());
}

TEST(CamDirector, GoalLookTurnsToTheGoalUntilItsAnimationEnds) {
    struct Case {
        bool player;
        const char* state;
    } cases[] = {{true, "PlayerGoal"}, {false, "NPCGoal"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.state);
        CamRig r;
        r.cam->Setup();
        // Following settles first, so the angle measured below is that of a resting camera and its
        // fall comes from the goal look.
        r.match.Steps(100);
        const Vec3 goal{0, 0, c.player ? 7.f : -7.f};
        float before = AngleTo(r.Rig(), goal);
        bus().OnCamGoalEffect.Raise(goal, c.player);
        EXPECT_TRUE(r.cam->goalEffect);
        r.match.Steps(30);
        EXPECT_EQ(r.cam->cammEffectAnimator->CurrentStateName(), c.state);
        EXPECT_LT(AngleTo(r.Rig(), goal), before * 0.5f);
        r.match.Steps(80);  // the clip's own event ends the look
        EXPECT_FALSE(r.cam->goalEffect);
    }
}

// Only 20 steps pass after the goal, and in the test above the goal state is still current after
// 30. The look is therefore ended by the steal and not by the goal clip's own event.
TEST(CamDirector, StealMoveCutsAGoalLookShort) {
    CamRig r;
    r.cam->Setup();
    bus().OnCamGoalEffect.Raise(Vec3(0, 0, 7), true);
    r.match.Steps(10);
    bus().OnCamStealBallEffect.Raise();
    r.match.Steps(10);
    EXPECT_EQ(r.cam->cammEffectAnimator->CurrentStateName(), "StealBall");
    EXPECT_FALSE(r.cam->goalEffect);
}

// A rig-less shake with flat curves shows each shake's signs directly.
class Shake : public test::BusFixture {
protected:
    Shake() {
        auto& o = engine.GetScene().CreateObject("Shake");
        // The object stays inactive until multiply is set, so whatever the component does on
        // activation already sees the final value.
        o.SetActive(false);
        shake = &o.AddComponent<CamShake>();
        shake->multiply = 2.f;
        o.SetActive(true);
        Frames(1);  // a frame time exists, as it does whenever the bus speaks in play
    }
    void Curves(platform::Curve c) {
        auto curve = std::make_shared<const platform::Curve>(std::move(c));
        // The three axes share one curve, so their offsets have equal size and can differ in sign
        // alone.
        shake->camShakeX = shake->camShakeY = shake->camShakeZ = curve;
    }
    Vec3 At() const { return shake->GetTransform().LocalPosition(); }

    CamShake* shake = nullptr;
};

TEST_F(Shake, ANewShakeRestartsWithNewSigns) {
    Curves(platform::Curve::Linear(0.f, 1.f, 1.f, 1.f));
    std::set<std::vector<float>> signs;
    for (int i = 1; i <= 12; ++i) {
        bus().OnCamShake.Raise(static_cast<float>(i), 0.5f);
        Vec3 p = At();
        // The new intensity at once.
        EXPECT_LT(glm::length(glm::abs(p) - Vec3(2.f * static_cast<float>(i))), 1e-4f) << i;
        signs.insert({p.x > 0 ? 1.f : -1.f, p.y > 0 ? 1.f : -1.f, p.z > 0 ? 1.f : -1.f});
        Frames(4);
    }
    EXPECT_GT(signs.size(), 2u);
    // The last shake runs its own quarter second from its restart.
    Frames(8);
    EXPECT_NE(At(), Vec3(0.f));
    Frames(8);
    EXPECT_EQ(At(), Vec3(0.f));
}

TEST_F(Shake, CurvesAreSampledUpToTheShakeTime) {
    Curves(platform::Curve::Linear(0.f, 0.f, 1.f, 1.f));
    bus().OnCamShake.Raise(0.5f, 0.5f);  // scale 0.5 x multiply 2: the curve value itself
    float widest = 0.f;
    int frames = 0;
    // The curve starts at 0, so the offset may be zero before the first frame; the frames test
    // keeps the loop from ending there. The cap of 100 stops a shake that fails to end from
    // hanging the run.
    while (At() != Vec3(0.f) || frames == 0) {
        widest = std::max(widest, std::abs(At().x));
        Frames(1);
        if (++frames > 100) break;
    }
    // 0.5 s of shake time runs 0.25 s: 15 frames at 60 a second, the curves read up to 0.5.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
    EXPECT_GT(widest, 0.45f);
    EXPECT_LT(widest, 0.5f);
}

TEST(CamDirector, EveryPlayableSceneSetsTheRigUp) {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    platform::debuglog::SetEcho(false);
    for (const char* name : {"Practice", "Level"}) {
        SCOPED_TRACE(name);
        // The directory is declared before the engine that uses it and is therefore removed after
        // the engine is gone.
        test::TempDir dir;
        platform::EngineOptions o;
        o.dataDir = dir.Path();
        o.seed = 3;
        o.seeded = true;
        platform::Engine engine(o);
        platform::Scenes::Load(engine, name);
        for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60.f);
        // The name is checked after the ticks as well as loaded by it, so a scene that moves on to
        // another one during its first half second is caught here.
        ASSERT_EQ(engine.GetScene().Name(), name);
        auto* cam = engine.GetScene().Find<CamController>();
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(cam->run);
        auto tables = engine.GetScene().FindAll<ParticlePrefabs>(true);
        ASSERT_EQ(tables.size(), 1u);
        for (int e = 0; e < 28; ++e) {
            SceneObject* p = tables[0]->Instance(static_cast<ParticleEffects>(e));
            ASSERT_NE(p, nullptr) << e;
        }
    }
    platform::debuglog::SetEcho(true);
    // Playing whole scenes can leave these globals set, and they would carry over into later tests
    // in the same process.
    GlobalVariables::gameOver = false;
    GlobalVariables::timeOut = false;
    GlobalVariables::santraCam = false;
}

}  // namespace
}  // namespace hr
