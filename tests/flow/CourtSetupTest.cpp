/*
 * Checks which parts of a court are shown for practice and for a match, how the court's look is
 * chosen, and when decorations are hidden. The fixture builds a court by hand from empty objects,
 * so no assets are loaded. GlobalVariables::npcManager decides between practice and match: the
 * fixture starts it at null, and tests that want a match set it before calling Setup().
 */
#include <gtest/gtest.h>

#include <map>

#include "characters/CharacterManagerSC.h"
#include "characters/HoopController.h"
#include "flow/CourtSetupController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

namespace hr {
namespace {

using platform::SceneObject;

class CourtSetup : public ::testing::Test {
protected:
    // The order of objects does not matter, but every field is filled before a test calls Setup().
    // The globals are reset here because they outlive a single test.
    CourtSetup() {
        auto& s = engine.GetScene();
        auto& root = s.CreateObject("Court");
        court = &root.AddComponent<CourtSetupController>();
        auto make = [&](const char* name) { return &s.CreateObject(name, &root.GetTransform()); };
        auto& hoop = *make("NpcHoop");
        court->npcHoopController = &hoop.AddComponent<HoopController>();
        court->playerHoopController = &make("PlayerHoop")->AddComponent<HoopController>();
        court->npcPoint2Collider = make("NpcZone2");
        court->npcPoint5Collider = make("NpcZone5");
        court->playerPoint2Collider = make("PlayerZone2");
        court->playerPoint5Collider = make("PlayerZone5");
        // The list holds the addresses of the fields, so each gets a spot of its own through the
        // pointer.
        for (auto* field : {&court->npcCornerPosTransform, &court->npcSantraPosTransform,
                            &court->npcEndMatchPosTransform, &court->playerCornerPosTransform,
                            &court->playerSantraPosTransform, &court->playerEndMatchPosTransform})
            *field = &make("Spot")->GetTransform();
        court->pointTexts = make("PointTexts");
        court->inlfa = make("Decorations");
        for (int i = 0; i < 3; ++i) court->courts.push_back(make("Look"));
        auto& cam = s.CreateObject("Camera");
        cam.AddComponent<platform::Camera>().isMain = true;
        cam.GetTransform().SetPosition({0, 0, -10});
        engine.SetDrawn(true);  // the decorations are culled only in drawn frames
        GlobalVariables::npcManager = nullptr;
        GlobalVariables::marketingUI = false;
        GlobalVariables::courtInd = 0;
    }
    // A match test leaves npcManager naming a character in this fixture's engine, which is about
    // to go, so it is cleared.
    ~CourtSetup() override { GlobalVariables::npcManager = nullptr; }
    // The objects a match needs and practice hides. Built anew at each call, after the fields are
    // set.
    std::vector<SceneObject*> MatchOnly() {
        return {&court->npcHoopController->Object(),
                court->npcPoint2Collider,
                court->npcPoint5Collider,
                &court->npcCornerPosTransform->Object(),
                &court->npcSantraPosTransform->Object(),
                &court->npcEndMatchPosTransform->Object(),
                &court->playerCornerPosTransform->Object(),
                &court->playerSantraPosTransform->Object(),
                &court->playerEndMatchPosTransform->Object(),
                court->inlfa};
    }
    // Gives the index of the look that is shown, or -1 for none, and fails the test when more than
    // one is active.
    int Shown() {
        int shown = -1;
        for (size_t i = 0; i < court->courts.size(); ++i)
            if (court->courts[i]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two looks shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }
    platform::Engine engine;
    CourtSetupController* court = nullptr;
};

TEST_F(CourtSetup, PracticeHidesTheOpponentsSideAndShowsTheFloorLabels) {
    court->Setup();
    for (SceneObject* o : MatchOnly()) EXPECT_FALSE(o->ActiveSelf()) << o->name;
    EXPECT_TRUE(court->pointTexts->ActiveSelf());
    EXPECT_TRUE(court->playerPoint2Collider->ActiveSelf());
}

TEST_F(CourtSetup, MatchShowsBothSidesAndThePlayersFloorLabels) {
    auto& npc = engine.GetScene().CreateObject("Npc").AddComponent<CharacterManagerSC>();
    GlobalVariables::npcManager = &npc;
    court->Setup();
    for (SceneObject* o : MatchOnly()) EXPECT_TRUE(o->ActiveSelf()) << o->name;
    EXPECT_TRUE(court->pointTexts->ActiveSelf());
    EXPECT_EQ(court->cameraMain, platform::Camera::Main(engine.GetScene()));
}

// 3000 draws over three looks give 1000 each on average with a spread of about 26, so 120 leaves
// wide room, and the fixed seed makes the run repeatable. Without drawing, the index wraps at both
// ends: 3 becomes 0, -1 becomes 2, and the wrapped value is written back to courtInd.
TEST_F(CourtSetup, LooksAreDrawnEvenlyAndStepsWrap) {
    platform::Random::Seed(3);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        court->ChangeCourt(true);
        ++seen[Shown()];
    }
    ASSERT_EQ(seen.size(), 3u);
    for (auto& [look, n] : seen) EXPECT_NEAR(n, 1000, 120) << look;

    struct Case {
        int ind, shown;
    } steps[] = {{3, 0}, {-1, 2}, {1, 1}};
    for (auto c : steps) {
        GlobalVariables::courtInd = c.ind;
        court->ChangeCourt(false);
        EXPECT_EQ(Shown(), c.shown) << c.ind;
        EXPECT_EQ(GlobalVariables::courtInd, c.shown);
    }
}

// The margin is shown by the cases: x = 11 lies at 1.05 and -11 at -0.05, just outside the view,
// and both stay shown, while 13.9 at 1.195 and -14 at -0.2 are hidden.
TEST_F(CourtSetup, DecorationsShowOnlyNearTheView) {
    auto& npc = engine.GetScene().CreateObject("Npc").AddComponent<CharacterManagerSC>();
    GlobalVariables::npcManager = &npc;
    court->Setup();
    auto* cam = court->cameraMain;
    cam->aspect = 1.f;
    cam->fieldOfView = 90.f;
    // At 10 m in front the view spans x = -10..10: viewport x = 0.5 + x / 20.
    struct Case {
        float x;
        bool shown;
    } cases[] = {{0, true}, {11, true}, {13.9f, false}, {-11, true}, {-14, false}};
    // Filled in the order of cases, so one index serves both below.
    std::vector<SceneObject*> decos;
    for (auto c : cases) {
        auto& d = engine.GetScene().CreateObject("Deco", &court->inlfa->GetTransform());
        d.GetTransform().SetPosition({c.x, 0, 0});
        decos.push_back(&d);
    }
    engine.Tick(1.f / 60.f);
    for (size_t i = 0; i < decos.size(); ++i)
        EXPECT_EQ(decos[i]->ActiveSelf(), cases[i].shown) << cases[i].x;
    // Back in view, shown again.
    decos[2]->GetTransform().SetPosition({0, 0, 0});
    engine.Tick(1.f / 60.f);
    EXPECT_TRUE(decos[2]->ActiveSelf());
}

}  // namespace
}  // namespace hr
