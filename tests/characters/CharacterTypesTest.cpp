/*
 * Builds characters and a court from JSON templates and checks that values and references end up
 * where they should. A reference is written as a path and must resolve inside the copy being made,
 * whether the copy comes from the template or from a live object. References set at run time
 * follow the same rule: those pointing inside the copied object move to the copy, those pointing
 * outside stay. The last test checks that fields holding match state are refused when a template
 * names them. The component types must be registered before a template is parsed, which the
 * suite's set-up does once.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterControllerSC.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTalentController.h"
#include "characters/CharacterTypeController.h"
#include "characters/GoalTriggerController.h"
#include "characters/GrabBallTrigger.h"
#include "characters/HoopController.h"
#include "characters/HoopTriggerController.h"
#include "characters/LookAtTarget.h"
#include "characters/PlayerController.h"
#include "characters/PointTrigger.h"
#include "characters/PositionLimitController.h"
#include "characters/SoundEventController.h"
#include "platform/assets/PlatformTypes.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"

namespace hr {

// Declared outside the unnamed namespace below; inside it, this would name a different function,
// local to this file, and the call would not link.
void RegisterCharacterTypes();

namespace {

using platform::FindByPath;
using platform::SceneObject;
using platform::Template;

// The smallest character the match assembler could build: root body, model, sensors, looks.
constexpr const char* kCharacter = R"({
  "name": "Player",
  "components": [
    {"type": "RigidBody", "mass": 20, "isKinematic": true},
    {"type": "SphereCollider", "radius": 0.95, "center": [0, 0.95, 0]},
    {"type": "PlayerController"},
    {"type": "PositionLimitController", "rgBody": ".", "limitX": [-7, 7], "limitZ": [-12.5, 12.5],
     "posYLimit": 0.05}],
  "children": [{
    "name": "Model",
    "components": [
      {"type": "CharacterManagerSC", "speed": 2.6, "mover": ".", "rgBody": ".", "colider": ".",
       "ballHolder": "Model/Hand", "hip": "Model/Hip", "grabBallTrigger": "Model/Grab",
       "pointTrigger": "Model/Zone", "characterTypeController": "Model",
       "looseBallPercentage": 30, "cantStealBallPercentage": 40},
      {"type": "CharacterTalentController", "twoPointPercentage": 70,
       "threePointPercentage": 50, "fivePointPercentage": 20},
      {"type": "CharacterTypeController", "allObjects": ["Model/Red", "Model/Blue"],
       "characterTypes": [{"name": "Red", "gameObjects": ["Model/Red"]},
                          {"name": "Blue", "gameObjects": ["Model/Blue"]}]},
      {"type": "CharacterControllerSC"}],
    "children": [
      {"name": "Hand"},
      {"name": "Hip"},
      {"name": "Grab", "components": [{"type": "GrabBallTrigger", "characterManagerSC": "Model"}]},
      {"name": "Zone", "components": [{"type": "PointTrigger", "characterManagerSC": "Model"}]},
      {"name": "Red"},
      {"name": "Blue"},
      {"name": "Dribble",
       "components": [{"type": "SoundEventController", "characterManagerSC": "Model"}]}]}]})";

// Paths start at the template's root, not at the component that holds them, so CamMount can aim at
// a rim in a neighbouring branch. Land sits under Hang because a later check walks the poses by
// child index.
constexpr const char* kCourt = R"({
  "name": "Court",
  "children": [
    {"name": "Hoop",
     "components": [{"type": "HoopController", "trigger": "Hoop/Rim",
                     "dunkPosesHolder": "Hoop/DunkPoses"}],
     "children": [
       {"name": "Rim", "components": [{"type": "HoopTriggerController"}],
        "children": [{"name": "Score", "components": [{"type": "GoalTriggerController"}]}]},
       {"name": "DunkPoses", "children": [{"name": "Hang", "children": [{"name": "Land"}]}]}]},
    {"name": "CamMount",
     "components": [{"type": "LookAtTarget", "immediateLookOnEnable": true,
                     "lookAtTransform": "Hoop/Rim", "damp": 4}]}]})";

class CharacterTypesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Parsing looks up component types and their
    // fields by name, so both sets have to be known by then; the character template mixes the two.
    static void SetUpTestSuite() {
        platform::RegisterPlatformTypes();
        RegisterCharacterTypes();
    }
};

// Every reference of a character copy must land inside that same copy.
void ExpectCharacterPointsInto(SceneObject& root) {
    SceneObject* model = FindByPath(root, "Model");
    // A failed ASSERT leaves only this helper, not the test that called it; the caller's
    // SCOPED_TRACE tells which copy was wrong.
    ASSERT_NE(model, nullptr);
    auto* cm = model->Get<CharacterManagerSC>();
    ASSERT_NE(cm, nullptr);
    // The template writes "." for all three of these. The type of the field decides what it gets:
    // the root's transform, its rigid body or its collider.
    EXPECT_EQ(cm->mover, &root.GetTransform());
    EXPECT_EQ(cm->rgBody, root.Get<platform::RigidBody>());
    EXPECT_EQ(cm->colider, root.Get<platform::SphereCollider>());
    EXPECT_EQ(cm->ballHolder, &FindByPath(root, "Model/Hand")->GetTransform());
    EXPECT_EQ(cm->hip, &FindByPath(root, "Model/Hip")->GetTransform());
    // These two fields hold the scene object itself, so they are compared with the object and not
    // with its transform.
    EXPECT_EQ(cm->grabBallTrigger, FindByPath(root, "Model/Grab"));
    EXPECT_EQ(cm->pointTrigger, FindByPath(root, "Model/Zone"));
    EXPECT_EQ(cm->characterTypeController, model->Get<CharacterTypeController>());
    // The same rule for a component on the root: its body must be the one of this copy, not of the
    // first one made.
    EXPECT_EQ(root.Get<platform::RigidBody>(), root.Get<PositionLimitController>()->rgBody);
    EXPECT_EQ(FindByPath(root, "Model/Grab")->Get<GrabBallTrigger>()->characterManagerSC, cm);
    EXPECT_EQ(FindByPath(root, "Model/Zone")->Get<PointTrigger>()->characterManagerSC, cm);
    EXPECT_EQ(FindByPath(root, "Model/Dribble")->Get<SoundEventController>()->characterManagerSC,
              cm);

    auto* looks = model->Get<CharacterTypeController>();
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(looks->allObjects.size(), 2u);
    EXPECT_EQ(looks->allObjects[1], FindByPath(root, "Model/Blue"));
    ASSERT_EQ(looks->characterTypes.size(), 2u);
    EXPECT_EQ(looks->characterTypes[1].name, "Blue");
    // A reference nested in a list inside a list entry has to be resolved for this copy too.
    EXPECT_EQ(looks->characterTypes[1].gameObjects,
              (std::vector<SceneObject*>{FindByPath(root, "Model/Blue")}));
}

TEST_F(CharacterTypesTest, TemplateValuesAndReferencesLandInEveryCopy) {
    auto character = Template::Parse(kCharacter, "t.json", "t");
    auto court = Template::Parse(kCourt, "court.json", "court");
    platform::Engine engine;
    platform::Scene& s = engine.GetScene();
    SceneObject& a = character->Instantiate(s);
    // The second copy from one template is what would expose references still aimed at the first.
    SceneObject& b = character->Instantiate(s);

    auto* cm = FindByPath(a, "Model")->Get<CharacterManagerSC>();
    EXPECT_FLOAT_EQ(cm->speed, 2.6f);
    EXPECT_EQ(cm->looseBallPercentage, 30);
    EXPECT_EQ(cm->cantStealBallPercentage, 40);
    // Neither this nor the animator is named in the template: a field left out keeps its default,
    // here 5 and null.
    EXPECT_EQ(cm->point, 5);
    EXPECT_EQ(cm->animator, nullptr);
    auto* talents = FindByPath(a, "Model")->Get<CharacterTalentController>();
    EXPECT_EQ(talents->twoPointPercentage, 70);
    EXPECT_EQ(talents->threePointPercentage, 50);
    EXPECT_EQ(talents->fivePointPercentage, 20);
    auto* limits = a.Get<PositionLimitController>();
    EXPECT_EQ(limits->limitX, platform::Vec2(-7.f, 7.f));
    EXPECT_EQ(limits->limitZ, platform::Vec2(-12.5f, 12.5f));
    EXPECT_FLOAT_EQ(limits->posYLimit, 0.05f);
    ASSERT_NE(a.Get<PlayerController>(), nullptr);
    // Not in the template either; a new controller starts unlocked.
    EXPECT_FALSE(a.Get<PlayerController>()->locked);
    EXPECT_NE(FindByPath(a, "Model")->Get<CharacterControllerSC>(), nullptr);

    {
        SCOPED_TRACE("first copy");
        ExpectCharacterPointsInto(a);
    }
    {
        SCOPED_TRACE("second copy");
        ExpectCharacterPointsInto(b);
    }
    {
        SCOPED_TRACE("copy of a live character");
        // Copied from the live object instead of the template, so there are no paths to resolve:
        // each pointer into the first character has to become the matching one in the new copy.
        ExpectCharacterPointsInto(s.Instantiate(a));
    }

    SceneObject& c = court->Instantiate(s);
    auto* hoop = FindByPath(c, "Hoop")->Get<HoopController>();
    ASSERT_NE(hoop->trigger, nullptr);
    EXPECT_EQ(hoop->trigger, &FindByPath(c, "Hoop/Rim")->GetTransform());
    EXPECT_NE(hoop->trigger->Object().Get<HoopTriggerController>(), nullptr);
    // Reached by child index, so instantiating must keep the children in the order of the
    // template.
    EXPECT_NE(hoop->trigger->Children()[0]->Object().Get<GoalTriggerController>(), nullptr);
    EXPECT_EQ(hoop->dunkPosesHolder->Children()[0]->Children()[0],
              &FindByPath(c, "Hoop/DunkPoses/Hang/Land")->GetTransform());
    auto* mount = FindByPath(c, "CamMount")->Get<LookAtTarget>();
    EXPECT_TRUE(mount->immediateLookOnEnable);
    // Two components in different branches name the same path and must get the same transform.
    EXPECT_EQ(mount->lookAtTransform, hoop->trigger);
    EXPECT_FLOAT_EQ(mount->damp, 4.f);
}

// What set-up hands a character at run time follows a copy of it too; what lies outside stays.
TEST_F(CharacterTypesTest, RunTimeReferencesFollowACopyOfALiveCharacter) {
    auto character = Template::Parse(kCharacter, "t.json", "t");
    auto court = Template::Parse(kCourt, "court.json", "court");
    platform::Engine engine;
    platform::Scene& s = engine.GetScene();
    SceneObject& a = character->Instantiate(s);
    SceneObject& other = character->Instantiate(s);
    SceneObject& c = court->Instantiate(s);
    auto* cm = FindByPath(a, "Model")->Get<CharacterManagerSC>();
    auto* opponent = FindByPath(other, "Model")->Get<CharacterManagerSC>();
    auto* hoop = FindByPath(c, "Hoop")->Get<HoopController>();
    auto* goal = FindByPath(c, "Hoop/Rim/Score")->Get<GoalTriggerController>();
    // This pointer and the next two lead out of the character, to the court and to another
    // character.
    cm->myHoopController = hoop;
    cm->endMatchPos = hoop->dunkPosesHolder;
    cm->oppCharacterManagerSC = opponent;
    // These two lead to children of the character itself, so a copy needs its own Hip and Hand
    // here.
    cm->santraPos = &FindByPath(a, "Model/Hip")->GetTransform();
    cm->cornerPos = &FindByPath(a, "Model/Hand")->GetTransform();
    // The opposite direction: a part of the court pointing out at a character.
    goal->characterManagerSC = cm;

    SceneObject& copy = s.Instantiate(a);
    auto* twin = FindByPath(copy, "Model")->Get<CharacterManagerSC>();
    // Outside references are shared: the twin keeps the same hoop, end position and opponent as
    // the original.
    EXPECT_EQ(twin->myHoopController, hoop);
    EXPECT_EQ(twin->endMatchPos, hoop->dunkPosesHolder);
    EXPECT_EQ(twin->oppCharacterManagerSC, opponent);
    EXPECT_EQ(twin->santraPos, &FindByPath(copy, "Model/Hip")->GetTransform());
    EXPECT_EQ(twin->cornerPos, &FindByPath(copy, "Model/Hand")->GetTransform());
    // A reference that was null in the original stays null in the copy.
    EXPECT_EQ(twin->point2Collider, nullptr);
    // Copying must not redirect the original's own pointers.
    EXPECT_EQ(cm->santraPos, &FindByPath(a, "Model/Hip")->GetTransform());

    // The character is not part of the court being copied, so the new goal trigger still names the
    // original manager.
    SceneObject& courtCopy = s.Instantiate(c);
    EXPECT_EQ(
        FindByPath(courtCopy, "Hoop/Rim/Score")->Get<GoalTriggerController>()->characterManagerSC,
        cm);
}

// Match state belongs to the code; a template that tries to author it is refused by name.
TEST_F(CharacterTypesTest, RunTimeStateCannotBeAuthored) {
    // The refusal goes by component and field together. The talent controller accepts
    // twoPointPercentage and the grab trigger accepts characterManagerSC in the template above,
    // yet the components listed here refuse those same names.
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {"CharacterManagerSC", "fall"},
        {"CharacterManagerSC", "networkPlayer"},
        {"CharacterManagerSC", "twoPointPercentage"},
        {"PlayerController", "locked"},
        {"GoalTriggerController", "characterManagerSC"},
        {"SoundEventController", "soundId"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field);
        // For the locked case this gives {"components": [{"type": "PlayerController", "locked":
        // 1}]}. The value does not matter, since the field's name is what gets refused.
        std::string text = std::string(R"({"components": [{"type": ")") + c.component + R"(", ")" +
                           c.field + R"(": 1}]})";
        try {
            Template::Parse(text, "t.json", "t");
            // Reached when Parse did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::AssetError& e) {
            // The path leads the template's writer to the exact spot, for example
            // components[0].locked.
            EXPECT_EQ(e.FieldPath(), std::string("components[0].") + c.field);
            EXPECT_NE(std::string(e.what()).find("unknown field"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace hr
