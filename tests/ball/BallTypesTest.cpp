/*
 * Checks that JSON templates and data files turn into ball and opponent components with the right
 * references, shared assets and starting values. The fixture registers the component types once,
 * writes small curve and difficulty files into a temporary folder and points the asset root at it.
 * The tests then parse a template from a string, instantiate it in a fresh engine and inspect the
 * fields without running a step. Types, files and root must be in place before the first template
 * is parsed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ai/DiffucultyScriptable.h"
#include "ai/DynamicDiffuculty.h"
#include "ai/NPCController.h"
#include "ball/BallController.h"
#include "ball/BasketballMeshController.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/PlatformTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "support/TempDir.h"

namespace hr {

// Declared in hr and not in the unnamed namespace below, where the same lines would declare
// different functions, local to this file.
void RegisterBallTypes();
void RegisterFlowTypes();
void RegisterAiTypes();
void RegisterPresentationTypes();

namespace {

namespace fs = std::filesystem;
using platform::SceneObject;

// Creates missing parent folders first, since opening a stream does not. The temporary stream
// closes at the end of its statement, so the text is on disk before anything loads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Curves and data assets are cached by name for the whole process, so every test shares one
// assets folder.
class BallTypesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::RegisterPlatformTypes();
        RegisterBallTypes();
        RegisterFlowTypes();
        RegisterAiTypes();
        RegisterPresentationTypes();
        assets_ = new test::TempDir();
        const fs::path& root = assets_->Path();
        Write(root / "data/curves/ShotXZ.json", R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]})");
        // Read as time, value and two slopes, the keys trace 4t(1 - t): 0 at both ends and 1 at
        // half time, which the template test evaluates.
        Write(root / "data/curves/ShotY.json",
              R"({"keys": [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, 0, -4, -4]]})");
        Write(root / "data/difficulty/Level0.json", R"({
            "type": "DiffucultyScriptable",
            "twoPointPercentage": 55, "threePointPercentage": 40, "fivePointPercentage": 20,
            "attackNumeratorUpdateTime": 0.4, "deffenceNumeratorUpdateTime": 0.5,
            "deffenceRandomDestValue": 1.5,
            "cantStealBallPercentage": 60, "looseBallPercentage": 30,
            "powerUpChaseDelay": [0.5, 1.5], "shootDelay": [0.2, 0.8],
            "clearShotPlayerDistCheck": 2.5, "clearShotPositionDistCheck": 0.75,
            "emergencyShotDistCheck": 4})");
        // Leaves out most fields, so loading it also shows that a level file may be partial.
        Write(root / "data/difficulty/Level1.json", R"({
            "type": "DiffucultyScriptable", "twoPointPercentage": 70, "shootDelay": [0.1, 0.3]})");
        platform::Assets::SetRoot(root);
    }
    static void TearDownTestSuite() {
        // The cache outlives the suite, so it is emptied here to keep these levels from being
        // served to later tests under the same names.
        platform::DataAssets::ClearCache();
        delete assets_;
        assets_ = nullptr;
    }

    static inline test::TempDir* assets_ = nullptr;
};

// Object references are paths from the template's root, even in a component on a child: the looks
// listed on ballMeshHolder still begin with "ballMeshHolder/". Curves go by bare name and resolve
// to files in data/curves.
constexpr const char* kBall = R"({
    "name": "Basketball",
    "components": [
        {"type": "RigidBody", "mass": 0.6},
        {"type": "SphereCollider", "radius": 0.12},
        {"type": "BallController", "perfectShotCurveXZ": "ShotXZ", "perfectShotCurveY": "ShotY",
         "ballMeshHolder": "ballMeshHolder", "ballMesh": "ballMeshHolder/Looks",
         "trailEffect": "Trail"}
    ],
    "children": [
        {"name": "ballMeshHolder",
         "components": [{"type": "BasketballMeshController",
                         "balls": ["ballMeshHolder/Looks/Classic", "ballMeshHolder/Looks/Street",
                                   "ballMeshHolder/Looks/Gold"]}],
         "children": [{"name": "Looks", "children": [
             {"name": "Classic"}, {"name": "Street", "active": false},
             {"name": "Gold", "active": false}]}]},
        {"name": "Trail", "position": [0, 0, -0.2]}
    ]
})";

// Two copies come from one parsed template, and the references in each must lead to its own
// children. Pointers are compared with objects looked up inside the same copy, so a link to the
// template or to the other copy fails.
TEST_F(BallTypesTest, BallTemplateCopiesPointIntoThemselves) {
    auto tmpl = platform::Template::Parse(kBall, "t.json", "t");
    platform::Engine engine;
    SceneObject& first = tmpl->Instantiate(engine.GetScene());
    SceneObject& second = tmpl->Instantiate(engine.GetScene());

    for (SceneObject* copy : {&first, &second}) {
        SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
        auto* ball = copy->Get<BallController>();
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(copy->Get<platform::RigidBody>(), nullptr);
        ASSERT_NE(copy->Get<platform::SphereCollider>(), nullptr);

        ASSERT_TRUE(ball->perfectShotCurveXZ && ball->perfectShotCurveY);
        EXPECT_FLOAT_EQ(ball->perfectShotCurveXZ->Evaluate(1.f), 1.f);
        EXPECT_FLOAT_EQ(ball->perfectShotCurveY->Evaluate(0.5f), 1.f);

        SceneObject* holder = platform::FindByPath(*copy, "ballMeshHolder");
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(ball->ballMeshHolder, holder);
        EXPECT_EQ(ball->ballMesh,
                  &platform::FindByPath(*copy, "ballMeshHolder/Looks")->GetTransform());
        EXPECT_EQ(ball->trailEffect, &platform::FindByPath(*copy, "Trail")->GetTransform());

        auto* looks = holder->Get<BasketballMeshController>();
        ASSERT_NE(looks, nullptr);
        ASSERT_EQ(looks->balls.size(), 3u);
        EXPECT_EQ(looks->balls[2], platform::FindByPath(*copy, "ballMeshHolder/Looks/Gold"));

        // Run-time state starts clear: nothing owns the ball and the first deactivation is ahead.
        // Its body is its own object's, found at creation.
        EXPECT_EQ(ball->owner, nullptr);
        EXPECT_EQ(ball->rgBody, copy->Get<platform::RigidBody>());
        EXPECT_FALSE(ball->justStarted);
        EXPECT_FALSE(ball->pasif);
        EXPECT_EQ(ball->randomRotation, platform::Vec3(0.f));
    }
    // States the separation directly: the two balls do not share a mesh holder.
    EXPECT_NE(first.Get<BallController>()->ballMeshHolder,
              second.Get<BallController>()->ballMeshHolder);
}

// Level names include their folder below data, so "difficulty/Level0" is
// data/difficulty/Level0.json. The level is fetched first by name and later compared with the one
// the template resolved.
TEST_F(BallTypesTest, NpcReadsItsDifficultyLevelsFromDataFiles) {
    auto level = platform::DataAssets::Get<DiffucultyScriptable>("difficulty/Level0");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->twoPointPercentage, 55);
    EXPECT_EQ(level->fivePointPercentage, 20);
    EXPECT_FLOAT_EQ(level->deffenceNumeratorUpdateTime, 0.5f);
    EXPECT_EQ(level->looseBallPercentage, 30);
    EXPECT_EQ(level->powerUpChaseDelay, platform::Vec2(0.5f, 1.5f));
    EXPECT_FLOAT_EQ(level->emergencyShotDistCheck, 4.f);

    auto tmpl = platform::Template::Parse(R"({
        "name": "NPC",
        "components": [
            {"type": "NPCController", "layerMask": 2048},
            {"type": "DynamicDiffuculty",
             "diffucultyScriptables": ["difficulty/Level0", "difficulty/Level1"]}
        ]
    })",
                                          "npc.json", "npc");
    platform::Engine engine;
    SceneObject& npc = tmpl->Instantiate(engine.GetScene());
    auto* controller = npc.Get<NPCController>();
    auto* difficulty = npc.Get<DynamicDiffuculty>();
    ASSERT_TRUE(controller && difficulty);
    // From the template, unlike the three values after it, which the JSON does not mention and
    // which are the component's own defaults.
    EXPECT_EQ(controller->layerMask, 2048u);
    EXPECT_EQ(controller->npcState, NPCState::None);
    EXPECT_FLOAT_EQ(controller->numeratorUpdateTime, 0.6f);
    EXPECT_EQ(controller->currentSpawnedPowerUp, PowerUpType::none);

    ASSERT_EQ(difficulty->diffucultyScriptables.size(), 2u);
    // The same file is one shared asset, whoever asks for it.
    EXPECT_EQ(difficulty->diffucultyScriptables[0], level);
    // The second entry comes from the other file, which shows that the list keeps the order given
    // in the template.
    EXPECT_EQ(difficulty->diffucultyScriptables[1]->twoPointPercentage, 70);
    EXPECT_EQ(difficulty->diffucultyScriptables[1]->shootDelay, platform::Vec2(0.1f, 0.3f));
}

}  // namespace
}  // namespace hr
