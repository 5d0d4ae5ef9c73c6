#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "ai/DynamicDiffuculty.h"
#include "ai/NPCController.h"
#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "flow/Assembly.h"
#include "flow/CourtSetupController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/input/Controls.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/SettingsStore.h"

namespace hr::test {

struct NpcSceneOptions {
    // The shipped court, the shipped player steered through the controls record, and the balls.
    bool court = true;
    // Where the settings store lives; no store when empty.
    std::filesystem::path dataDir;
    // Written under "npcDiff" before the opponent is made.
    std::optional<int> storedDifficulty;
};

// The shipped "NPC" template on the shipped court, as a single-player match assembles it, with
// nothing but the test steering the player side and raising the ball's events.
class NpcScene {
public:
    explicit NpcScene(NpcSceneOptions o = {}) : engine(EngineOptionsFor(o)) {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        GlobalVariables::ResetMatch();
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
        GlobalVariables::diffucultyInd = 0;
        if (o.storedDifficulty && engine.Settings())
            engine.Settings()->SetInt(Config::PP_NPC_Diffuculty, *o.storedDifficulty);

        platform::Scene& s = engine.GetScene();
        s.CreateObject("EventManager").AddComponent<EventManagerController>();
        using platform::Resources;
        if (o.court) {
            Resources::Instantiate(s, "CourtSetup");
            Resources::Instantiate(s, "Player");
            a = GlobalVariables::playerManager.Get();
        } else {
            GlobalVariables::playerManager = nullptr;
        }
        npcRoot = &Resources::Instantiate(s, "NPC");
        npc = npcRoot->Get<NPCController>();
        dd = npcRoot->Get<DynamicDiffuculty>();
        b = GlobalVariables::npcManager.Get();
        EXPECT_NE(npc, nullptr);
        EXPECT_NE(b, nullptr);
        if (o.court) {
            a->SetOpponent();
            b->SetOpponent();
            assembly::CreateBalls(s);
            ball = GlobalVariables::ballController.Get();
            if (auto* court = s.Find<CourtSetupController>()) court->Setup();
            PlaceBall(kBallAside);
        }
        Steps(1);  // first frames: both characters take their start spots
    }
    ~NpcScene() {
        GlobalVariables::timeOut = false;
        GlobalVariables::gameOver = false;
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
        GlobalVariables::diffucultyInd = 0;
    }

    static platform::EngineOptions EngineOptionsFor(const NpcSceneOptions& o) {
        platform::EngineOptions e;
        e.dataDir = o.dataDir;
        e.seed = 11;
        e.seeded = true;
        return e;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(platform::Time::kFixedDeltaTime);
    }
    template <class F>
    bool StepUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }

    platform::Transform& NpcBody() const { return npcRoot->GetTransform(); }
    platform::Transform& AgentAt() const { return npc->agent->GetTransform(); }
    // The body follows its agent, so both go.
    void PutNpc(platform::Vec3 at) {
        npc->agent->Warp(at);
        NpcBody().SetPosition(at);
        b->previusPos = NpcBody().Position();
    }
    void PutPlayer(platform::Vec3 at) {
        a->mover->SetPosition(at);
        a->previusPos = at;
    }
    void Stick(platform::Vec2 s) { engine.Service<platform::Controls>().SetStick(s); }
    void PlaceBall(platform::Vec3 at) {
        ball->GetTransform().SetPosition(at);
        if (ball->rgBody) {
            ball->rgBody->SetVelocity(platform::Vec3(0.f));
            ball->rgBody->SetAngularVelocity(platform::Vec3(0.f));
        }
    }
    // The next physics step runs a decision.
    void DecideNextStep() { npc->_time = npc->numeratorUpdateTime; }
    float Magnitude() const { return b->animator->GetFloat(Config::animatorMagnitude); }

    // On the floor, out of reach of both start spots.
    static constexpr platform::Vec3 kBallAside{-3.6f, 0.125f, 6.4f};

    platform::Engine engine;
    platform::SceneObject* npcRoot = nullptr;
    NPCController* npc = nullptr;
    DynamicDiffuculty* dd = nullptr;
    CharacterManagerSC* a = nullptr;  // the player side
    CharacterManagerSC* b = nullptr;  // the NPC's character
    BallController* ball = nullptr;
};

}  // namespace hr::test
