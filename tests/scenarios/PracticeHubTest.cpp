#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/Autopilot.h"
#include "characters/CharacterManagerSC.h"
#include "flow/PracticeMissionController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

// The first launch on the practice hub, played through the controls record by the autopilot:
// the tutorial from its first line to the let's-match menu.
TEST(PracticeHub, TheAutopilotCompletesTheTutorialAndReachesTheLetsMatchMenu) {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    platform::debuglog::SetEcho(false);
    GlobalVariables::ResetMatch();
    test::TempDir dir;
    platform::EngineOptions o;
    o.dataDir = dir.Path();
    o.seed = 11;
    o.seeded = true;
    platform::Engine engine(o);
    engine.Service<platform::AudioDevice>().DisableOutput();
    engine.GetTime().SetTimeScale(Config::timeScale);
    platform::Scenes::Load(engine, "Practice");
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 20 && engine.GetScene().Name() != "Practice"; ++i) engine.Tick(dt);
    ASSERT_EQ(engine.GetScene().Name(), "Practice");
    engine.Tick(dt);
    CharacterManagerSC* me = GlobalVariables::playerManager.Get();
    ASSERT_NE(me, nullptr);
    auto& pilot = (me->mover ? me->mover->Object() : me->Object()).AddComponent<Autopilot>();
    pilot.skill = 90;
    pilot.seed = 3;
    pilot.holdTime = 6.f;  // time to walk out to the far zone before it shoots anyway

    auto* missions = engine.GetScene().Find<PracticeMissionController>(true);
    ASSERT_NE(missions, nullptr);
    platform::Button* exit = nullptr;
    for (platform::Button* b : engine.GetScene().FindAll<platform::Button>(true))
        if (b->onClick == "LoadPractice" && b->Object().name == "Exit") exit = b;
    ASSERT_NE(exit, nullptr);

    // Each sub-mission in the order it first shows, by its first line.
    std::vector<std::string> seen;
    auto letsMatchShown = [&] {
        for (platform::Button* b : engine.GetScene().FindAll<platform::Button>(true))
            if (b->onClick == "LetsMatchBtn" && b->Object().IsActiveInHierarchy()) return true;
        return false;
    };
    bool reached = false;
    const float limit = 1500.f;  // game seconds; the tutorial takes a few minutes
    while (engine.GetTime().GameTimeExact() < limit) {
        engine.Tick(dt);
        if (const SubMission* sub = missions->CurrentSubMission())
            if (seen.empty() || seen.back() != sub->missionTexts[0])
                seen.push_back(sub->missionTexts[0]);
        if (letsMatchShown()) {
            reached = true;
            break;
        }
        EXPECT_FALSE(exit->Object().IsActiveInHierarchy()) << "no way out before the tutorial";
    }
    const PlayerStats& st = GlobalVariables::playerStats;
    ASSERT_TRUE(reached) << st.twoPtsShootCount << "/" << st.twoPtsScoreCount << " "
                         << st.threePtsShootCount << "/" << st.threePtsScoreCount << " "
                         << st.fivePtsShootCount << "/" << st.fivePtsScoreCount << " "
                         << st.slamDunkCount << " stuck at sub-mission "
                         << missions->subMissionIndex << " after "
                         << engine.GetTime().GameTimeExact() << " s";
    EXPECT_EQ(engine.Settings()->GetInt(Config::PP_tutorialDone, 0), 1);
    const std::vector<std::string> tutorial = {"Run into the ball",     "Lift your finger",
                                               "Score baskets",         "Score from the 3 zone",
                                               "Score from the 5 zone", "The bar is full!"};
    EXPECT_EQ(seen, tutorial);
    EXPECT_EQ(missions->subMissionIndex, 5);
    platform::debuglog::SetEcho(true);
}

}  // namespace
}  // namespace hr
