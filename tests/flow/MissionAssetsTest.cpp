/*
 * Checks the shipped mission data and the errors that broken data gives. The first test walks the
 * missions already wired to the controller in the loaded interface, so it fails when the content
 * changes shape. The second writes small JSON assets to a temporary folder, points the asset root
 * there and expects validation to throw an error naming the file and the field. Since the root and
 * the asset cache are shared by the whole process, the fixture puts both back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/MissionObj.h"
#include "flow/PracticeMissionController.h"
#include "game/GameTypes.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/Resources.h"
#include "platform/core/AssetError.h"
#include "support/TempDir.h"
#include "ui/UiScene.h"

namespace hr::test {
namespace {

using platform::DataAssets;

class MissionAssets : public UiScene {
protected:
    ~MissionAssets() override {
        // Runs even when a failed ASSERT leaves a test early. The cache goes too, or assets loaded
        // from the temporary folder could outlive it.
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        DataAssets::ClearCache();
    }
};

TEST_F(MissionAssets, TheTutorialTeachesTheControlsInOrderAndDunkingComesLast) {
    auto* missions = root->FindInChildren<PracticeMissionController>(true);
    ASSERT_NE(missions, nullptr);
    ASSERT_TRUE(missions->tutorialMission);
    struct Step {
        MisionEventEnum event;
        bool dunkingOff;
        bool barFilled;  // the step says the bar is full: it fills it
    } expected[] = {
        {MisionEventEnum::grabBall, true, false}, {MisionEventEnum::shoot, true, false},
        {MisionEventEnum::score, true, false},    {MisionEventEnum::pts3, true, false},
        {MisionEventEnum::pts5, true, false},     {MisionEventEnum::slamDunk, false, true},
    };
    const auto& subs = missions->tutorialMission->mission.subMissionObjs;
    // Must stop the test on a mismatch, because the loop indexes the expected steps with the same
    // i and a longer list would read past their end.
    ASSERT_EQ(subs.size(), std::size(expected));
    for (size_t i = 0; i < subs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subs[i]->subMission._event.eventEnum, expected[i].event);
        EXPECT_EQ(subs[i]->subMission.disableDunking, expected[i].dunkingOff);
        EXPECT_EQ(subs[i]->subMission.fillSlamDunkBar, expected[i].barFilled);
        // A step may have fewer lines than the bubble has labels, but not more.
        EXPECT_LE(subs[i]->subMission.missionTexts.size(), missions->missiontextsUI.size());
    }
    // The last of the list is never drawn: six to choose from takes seven.
    EXPECT_GE(missions->randomMissions.size(), 7u);
    for (const auto& m : missions->randomMissions)
        for (const auto& s : m->mission.subMissionObjs)
            EXPECT_LE(s->subMission.missionTexts.size(), missions->missiontextsUI.size());
}

TEST_F(MissionAssets, ABadFileNamesItselfAndTheField) {
    TempDir assets;
    std::filesystem::create_directories(assets.Path() / "data" / "m");
    // The stream is a temporary, so it is closed and flushed when the statement ends and the file
    // is complete before it is read. It does not create folders, hence data/m above.
    auto write = [&](const std::string& name, const std::string& json) {
        std::ofstream(assets.Path() / "data" / (name + ".json")) << json;
    };
    // Two good assets for the bad ones to refer to, leaving each case with the one fault it is
    // about. m/Gone is never written.
    write("m/Texts", R"({"type": "TextsObj", "texts": ["Nice"], "duration": 1})");
    write("m/Sub", R"({"type": "SubMissionObj", "subMission": {"missionTexts": ["Go"],
        "repeatCount": 1, "missionDoneTextObj": "m/Texts", "_event": {"eventEnum": "shoot"}}})");
    // The path is the field the error must name, with list entries counted from zero: in ["m/Sub",
    // "m/Gone"] the missing one is [1].
    struct Case {
        std::string type, body, file, path;
    } cases[] = {
        {"MissionObj", R"({"mission": {"missionCompletedTextObj": "m/Texts"}})", "m/Bad",
         "mission.subMissionObjs"},
        {"MissionObj",
         R"({"mission": {"subMissionObjs": ["m/Sub", "m/Gone"], "missionCompletedTextObj": "m/Texts"}})",
         "m/Bad", "mission.subMissionObjs[1]"},
        {"SubMissionObj",
         R"({"subMission": {"missionTexts": ["Go"], "repeatCount": 0, "missionDoneTextObj": "m/Texts"}})",
         "m/Bad", "subMission.repeatCount"},
        {"SubMissionObj",
         R"({"subMission": {"missionTexts": ["Go"], "repeatCount": 3, "missionDoneTextObj": "m/Texts"}})",
         "m/Bad", "subMission.feedbackTextObj"},
        {"SubMissionObj",
         R"({"subMission": {"missionTexts": ["Go"], "missionDoneTextObj": "m/Texts", "_event": {"eventEnum": "pts4"}}})",
         "m/Bad", "subMission._event.eventEnum"},
        {"TextsObj", R"({"texts": ["Hi"], "duration": "long"})", "m/Bad", "duration"},
        {"ChallengerTextsObj", R"({"textObjs": [{"texts": ["Hi"]}, {"texts": []}]})", "m/Bad",
         "textObjs[1].texts"},
    };
    platform::Assets::SetRoot(assets.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The cases reuse the name m/Bad, so nothing kept from the one before may answer for this
        // one.
        DataAssets::ClearCache();
        std::string body = c.body;
        // Position 1 is just after the opening brace, so {"texts": ...} becomes {"type":
        // "TextsObj", "texts": ...}.
        body.insert(1, "\"type\": \"" + c.type + "\", ");
        write(c.file, body);
        std::string file = (assets.Path() / "data" / (c.file + ".json")).string();
        try {
            DataAssets::Validate(file);
            ADD_FAILURE() << "loaded";
        } catch (const platform::AssetError& e) {
            // For the missing m/Gone too, the error names the file that refers to it.
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.FieldPath(), c.path) << e.what();
        }
    }
}

}  // namespace
}  // namespace hr::test
