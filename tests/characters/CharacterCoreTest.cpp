/*
 * Checks a character's running, walking to a target, locking, court limits and choice of look,
 * without a ball or an opponent. The fixture builds a small player by hand: the root carries the
 * body and the stick controller, and a child model carries the character, which moves the root
 * through its mover and rgBody pointers. Tests set the stick or raise bus events, tick the engine,
 * then read the root's position and the character's fields. The test of looks needs none of this
 * and runs on a bare engine.
 */
#include <gtest/gtest.h>

#include "characters/CharacterControllerSC.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterType.h"
#include "characters/CharacterTypeController.h"
#include "characters/PlayerController.h"
#include "characters/PositionLimitController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Engine.h"
#include "platform/input/Controls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace hr {
namespace {

using platform::Vec3;

// A player character on an empty floor: root with body and controller, model with the rules.
class CharacterCore : public ::testing::Test {
protected:
    // The camera looks down along +z without any sideways turn, in line with the tests that expect
    // stick (0, 1) to move the player toward +z. There is no floor collider; the frozen Y position
    // keeps the body from falling, and the sphere, raised by its own radius, touches y = 0.
    CharacterCore() {
        GlobalVariables::ResetMatch();
        auto& s = engine.GetScene();
        s.CreateObject("Bus").AddComponent<EventManagerController>();
        auto& cam = s.CreateObject("Camera");
        cam.AddComponent<platform::Camera>().isMain = true;
        cam.GetTransform().SetPosition({0, 10, -10});
        cam.GetTransform().SetRotation(platform::LookRotation({0, -1, 1}));
        root = &s.CreateObject("Player");
        auto& sphere = root->AddComponent<platform::SphereCollider>();
        sphere.SetRadius(0.95f);
        sphere.SetCenter({0, 0.95f, 0});
        body = &root->AddComponent<platform::RigidBody>();
        body->mass = 20.f;
        body->constraints = platform::kFreezePositionY | platform::kFreezeRotation;
        auto& model = s.CreateObject("Model", &root->GetTransform());
        character = &model.AddComponent<CharacterManagerSC>();
        character->mover = &root->GetTransform();
        character->rgBody = body;
        model.AddComponent<CharacterControllerSC>();
        controller = &root->AddComponent<PlayerController>();
    }
    // Runs before the engine member is destroyed, so the next test does not find pointers into a
    // scene that is gone.
    ~CharacterCore() override {
        GlobalVariables::playerManager = nullptr;
        GlobalVariables::ballController = nullptr;
    }
    platform::Controls& Controls() { return engine.Service<platform::Controls>(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    platform::Engine engine;
    platform::SceneObject* root = nullptr;
    platform::RigidBody* body = nullptr;
    CharacterManagerSC* character = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(CharacterCore, RunningSpeedsUpOverFourSecondsAndDropsAtOnce) {
    Controls().SetStick({0, 1});
    Steps(5);  // the movement measure settles
    float start = character->speed;
    EXPECT_NEAR(start, Config::speed, 0.02f);
    Steps(200);  // four seconds of steps
    EXPECT_NEAR(character->speed, Config::accelerationSpeed, 1e-4f);
    Steps(50);
    EXPECT_FLOAT_EQ(character->speed, Config::accelerationSpeed);  // capped
    Controls().SetStick({0, 0});
    // The measured movement fades over a few frames; the step after it reads still, the
    // speed is back to the base at once.
    for (int i = 0; i < 60 && character->magnitude > 0.1f; ++i) {
        Steps(1);
        EXPECT_GT(character->speed, Config::speed + 0.3f);
    }
    ASSERT_LE(character->magnitude, 0.1f);
    Steps(1);
    EXPECT_FLOAT_EQ(character->speed, Config::speed);
    // Takes effect with the stick at rest and in a single step, with no build-up.
    character->colaSpeed = true;
    Steps(1);
    EXPECT_FLOAT_EQ(character->speed, Config::colaSpeed);
}

// The run factor is the squared length of the stick: 0.5 gives 0.25, a quarter of full speed, and
// 0.3 gives 0.09, which falls in the dead zone. There neither position nor facing may change.
TEST_F(CharacterCore, StickSetsTheRunAndItsDeadZone) {
    root->GetTransform().SetPosition({0, 0, 0});
    struct Case {
        platform::Vec2 stick;
        float magnitude;
        bool moves;
    } cases[] = {{{0.5f, 0}, 0.25f, true},
                 {{0, 1}, 1.f, true},
                 {{0.3f, 0}, 0.09f, false},
                 {{0, 0}, 0.f, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.magnitude);
        root->GetTransform().SetRotation(platform::IdentityQuat());
        Controls().SetStick(c.stick);
        // An earlier case may have raised the speed, so each one starts from the base again.
        character->speed = Config::speed;
        Vec3 before = root->GetTransform().Position();
        platform::Quat turn = root->GetTransform().Rotation();
        engine.Tick(0.02f);  // exactly one physics step
        Vec3 moved = root->GetTransform().Position() - before;
        if (c.moves) {
            // One step along the facing at m x speed (the speed may grow by one step's worth).
            EXPECT_NEAR(glm::length(moved), c.magnitude * Config::speed * 0.02f, 0.002f);
        } else {
            EXPECT_FLOAT_EQ(glm::length(moved), 0.f);
            EXPECT_EQ(root->GetTransform().Rotation(), turn);
        }
    }
}

// A target 0.05 m away is closer than the 0.06 m step, so the move ends on it without
// overshooting. A target at the current position has no direction; the character must stay put,
// and a NaN from normalizing a zero vector would fail the comparison.
TEST_F(CharacterCore, MoveToLandsOnANearTarget) {
    root->GetTransform().SetPosition({0, 0, 0});
    character->speed = 3.f;  // 0.06 m a step
    struct Case {
        Vec3 target, want;
    } cases[] = {
        {{0.05f, 0, 0}, {0.05f, 0, 0}}, {{0, 0, 1}, {0, 0, 0.06f}}, {{0, 0, 0}, {0, 0, 0}}};
    for (auto c : cases) {
        root->GetTransform().SetPosition({0, 0, 0});
        character->MoveTo(c.target);
        EXPECT_NEAR(glm::distance(root->GetTransform().Position(), c.want), 0.f, 1e-6f);
    }
}

// With both flags set the character heads for the Santra spot, while the corner's clock stays at 0
// and x does not drift toward the corner at -5.
TEST_F(CharacterCore, SantraComesBeforeTheCornerAndLocksHoldUnlock) {
    Steps(1);  // set-up done: it would put the character on its Santra spot
    auto& spot = engine.GetScene().CreateObject("Santra");
    spot.GetTransform().SetPosition({0, 0, 5});
    auto& cornerSpot = engine.GetScene().CreateObject("Corner");
    cornerSpot.GetTransform().SetPosition({-5, 0, 0});
    character->santraPos = &spot.GetTransform();
    character->cornerPos = &cornerSpot.GetTransform();
    character->santra = true;
    character->corner = true;
    GlobalVariables::timeOut = true;
    Steps(10);
    EXPECT_GT(root->GetTransform().Position().z, 0.1f);  // walked toward the Santra spot
    EXPECT_NEAR(root->GetTransform().Position().x, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(character->cornerTime, 0.f);

    // Unlock does nothing while an action holds the character.
    std::vector<CharacterManagerSC*> unlocked;
    struct Sink {
        std::vector<CharacterManagerSC*>* out;
        void Done(CharacterManagerSC* c) { out->push_back(c); }
    } sink{&unlocked};
    bus().OnLockControlsDone.Subscribe(&sink, &Sink::Done);
    // Both flags are cleared so that the fall is the one action set here when Unlock is called.
    // The same call must then get through once the fall has ended.
    character->santra = false;
    character->corner = false;
    character->fall = true;
    character->Unlock();
    EXPECT_TRUE(unlocked.empty());
    character->fall = false;
    character->Unlock();
    EXPECT_EQ(unlocked, (std::vector<CharacterManagerSC*>{character}));
    GlobalVariables::gameOver = true;
    character->Unlock();
    // The count stays at 1: once the game is over, Unlock raises nothing, even for a character
    // with no action running.
    EXPECT_EQ(unlocked.size(), 1u);
    GlobalVariables::gameOver = false;
    // The sink lives on this test's stack while the bus lives in the fixture's engine, so it has
    // to be taken off before the test returns.
    bus().OnLockControlsDone.Unsubscribe(&sink, &Sink::Done);
}

// Null works differently in the two events: a lock with null applies to everyone, but an unlock
// with null frees nobody. The controller moves again only when its own character is named.
TEST_F(CharacterCore, LockedControllerIgnoresTheStickUntilItsOwnUnlock) {
    root->GetTransform().SetPosition({0, 0, 0});
    Controls().SetStick({0, 1});
    bus().OnLockControls.Raise(nullptr);  // the ball went out of play: everyone
    Steps(10);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, 0.f);
    bus().OnLockControlsDone.Raise(nullptr);  // unlocks nobody
    Steps(5);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, 0.f);
    bus().OnLockControlsDone.Raise(character);
    Steps(5);
    EXPECT_GT(root->GetTransform().Position().z, 0.1f);
}

TEST_F(CharacterCore, CourtLimitsPullTheBodyBackInTheSameFrame) {
    auto& limits = root->AddComponent<PositionLimitController>();
    limits.rgBody = body;
    limits.limitX = {-4, 4};
    limits.limitZ = {-7, 7};
    limits.posYLimit = 0.f;
    root->GetTransform().SetPosition({6, -1, -9});
    // One frame of 1/60 s, shorter than the 0.02 s physics step. Each coordinate is clamped on its
    // own: x from 6 to 4, y from -1 up to 0, z from -9 to -7.
    engine.Tick(1.f / 60.f);
    EXPECT_EQ(root->GetTransform().Position(), Vec3(4, 0, -7));
    EXPECT_EQ(limits.pos, Vec3(4, 0, -7));
}

TEST(CharacterType, LooksClampTheStoredIndex) {
    platform::Engine engine;
    auto& o = engine.GetScene().CreateObject("Model");
    auto& types = o.AddComponent<CharacterTypeController>();
    for (int i = 0; i < 3; ++i) {
        auto* look = &engine.GetScene().CreateObject("Look" + std::to_string(i), &o.GetTransform());
        types.allObjects.push_back(look);
        // One entry per object, so the shown look and the index can be matched one to one.
        types.characterTypes.push_back({"look", {look}});
    }
    // Three looks give valid indices 0 to 2. An index of 7 is pulled down to 2 and -3 up to 0, so
    // a bad stored value still shows one look.
    struct Case {
        int ind;
        int shown;
    } cases[] = {{1, 1}, {7, 2}, {-3, 0}};
    for (auto c : cases) {
        GlobalVariables::playerCharacterInd = c.ind;
        types.SetCharacter(true);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(types.allObjects[i]->ActiveSelf(), i == c.shown) << c.ind;
    }
    // The index is process-wide and would otherwise carry over into later tests.
    GlobalVariables::playerCharacterInd = 0;
}

}  // namespace
}  // namespace hr
