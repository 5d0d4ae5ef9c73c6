#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/PlayerController.h"
#include "flow/Assembly.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace hr::test {

// What the bus said during a test, in order.
struct Journal {
    std::vector<bool> grabs, steals, cantSteals;
    std::vector<CharacterManagerSC*> locks, unlocks;
    std::vector<platform::Transform*> strikes;
    std::vector<std::pair<int, float>> sounds;
    std::vector<platform::Vec3> groundHits;

    void Grab(bool p) { grabs.push_back(p); }
    void Steal(bool p) { steals.push_back(p); }
    void CantSteal(bool p) { cantSteals.push_back(p); }
    void Lock(CharacterManagerSC* c) { locks.push_back(c); }
    void Unlock(CharacterManagerSC* c) { unlocks.push_back(c); }
    void Strike(platform::Transform* at) { strikes.push_back(at); }
    void Sound(int id, float delay) { sounds.push_back({id, delay}); }
    void GroundHit(platform::Vec3 p) { groundHits.push_back(p); }
};

// A match on a bare floor, or on the shipped court: the shipped ball, held ball and one or two
// shipped characters, set up by hand so nothing steers them. `a` plays the player side, `b` the
// other; without an opponent `b` is null, as on the practice court.
struct SceneOptions {
    bool court = false;
    bool opponent = true;
};

class MatchScene {
public:
    explicit MatchScene(SceneOptions options = {}) {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        GlobalVariables::ResetMatch();
        platform::Scene& s = engine.GetScene();
        s.CreateObject("EventManager").AddComponent<EventManagerController>();
        if (options.court) {
            platform::Resources::Instantiate(s, "CourtSetup");
        } else {
            auto& floor = s.CreateObject("Floor");
            floor.tag = "Ground";
            floor.GetTransform().SetPosition({0, -0.5f, 0});
            floor.AddComponent<platform::BoxCollider>().SetSize({40, 1, 40});
        }

        a = MakeCharacter({-3, 0, 0});
        a->Setup(true);
        if (options.opponent) {
            b = MakeCharacter({3, 0, 0});
            b->Setup(false);
            a->SetOpponent();
            b->SetOpponent();
        }
        GlobalVariables::playerManager = a;
        GlobalVariables::npcManager = b;
        assembly::CreateBalls(s);
        ball = GlobalVariables::ballController.Get();
        held = GlobalVariables::holdingBall.Get();
        PlaceBall({0, 0.125f, -6});

        auto& e = bus();
        e.OnGrabBall.Subscribe(&journal, &Journal::Grab);
        e.OnStealBall.Subscribe(&journal, &Journal::Steal);
        e.OnCantStealBall.Subscribe(&journal, &Journal::CantSteal);
        e.OnLockControls.Subscribe(&journal, &Journal::Lock);
        e.OnLockControlsDone.Subscribe(&journal, &Journal::Unlock);
        e.OnPowerUpLightingStrike.Subscribe(&journal, &Journal::Strike);
        e.OnPlaySFX.Subscribe(&journal, &Journal::Sound);
        e.OnBallHitToGround.Subscribe(&journal, &Journal::GroundHit);
    }
    ~MatchScene() {
        GlobalVariables::timeOut = false;
        GlobalVariables::gameOver = false;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // Steps until done() holds, at most limit steps; false when it never did.
    template <class F>
    bool StepUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    void PlaceBall(platform::Vec3 at) {
        ball->GetTransform().SetPosition(at);
        if (ball->rgBody) {
            ball->rgBody->SetVelocity(platform::Vec3(0.f));
            ball->rgBody->SetAngularVelocity(platform::Vec3(0.f));
        }
    }
    // A point on the floor inside c's grab volume, clear of its body.
    static platform::Vec3 InFrontOf(const CharacterManagerSC& c) {
        const platform::Transform& m = *c.mover;
        return m.Position() + m.Forward() * 0.8f + platform::Vec3(0, 0.125f, 0);
    }
    bool HeldShown() const { return held && held->ActiveSelf(); }
    std::string State(const CharacterManagerSC& c) const {
        return std::string(c.animator->CurrentStateName());
    }

    Journal journal;  // outlives the bus that calls it
    platform::Engine engine;
    CharacterManagerSC* a = nullptr;
    CharacterManagerSC* b = nullptr;
    BallController* ball = nullptr;
    platform::SceneObject* held = nullptr;

private:
    CharacterManagerSC* MakeCharacter(platform::Vec3 at) {
        auto& root = platform::Resources::Instantiate(engine.GetScene(), "Player");
        // The test is the only one to move it.
        root.Get<PlayerController>()->SetEnabled(false);
        root.GetTransform().SetPosition(at);
        auto* c = root.FindInChildren<CharacterManagerSC>(true);
        EXPECT_NE(c, nullptr);
        return c;
    }
};

}  // namespace hr::test
