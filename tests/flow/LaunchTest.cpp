/*
 * Runs the shipped scenes from the splash over the set-up scene to the practice hub and the match,
 * and checks stored settings, loading times, the progress bar, the floor digits and who is on
 * court. Each test builds an engine on a temporary data folder, asks for a scene and ticks until
 * its name appears, since a load takes effect in a later tick. Small components planted in a scene
 * record what the bar reads in each frame. Times are taken from the real clock, because the game's
 * time scale differs between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "characters/CharacterManagerSC.h"
#include "characters/HoopController.h"
#include "flow/CourtSetupController.h"
#include "flow/SetupSceneController.h"
#include "flow/SplashSceneController.h"
#include "flow/TimeScaler.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/core/DebugLog.h"
#include "platform/physics/Collider.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

using platform::Engine;
using platform::Scenes;

class Launch : public test::OnShippedAssets<> {
protected:
    // Engines made in one test share the same folder, so a second one finds what the first has
    // stored there.
    std::unique_ptr<Engine> MakeEngine() {
        platform::EngineOptions o;
        o.dataDir = dir.Path();
        return std::make_unique<Engine>(o);
    }
    test::TempDir dir;
};

TEST_F(Launch, FirstLaunchStoresTheDefaults) {
    auto engine = MakeEngine();
    // A value left over from earlier, which the set-up scene must replace by 0 when nothing is
    // stored.
    GlobalVariables::playerCharacterInd = 4;
    Scenes::Load(*engine, "Setup");
    for (int i = 0; i < 4; ++i) engine->Tick(1.f / 60.f);
    ASSERT_EQ(engine->GetScene().Name(), "Setup");
    auto& s = *engine->Settings();
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(s.GetInt("audio", -1), 1);
    EXPECT_EQ(s.GetInt("audience", -1), 1);
    EXPECT_EQ(s.GetInt("npcDiff", -1), 0);
    EXPECT_EQ(s.GetString("usrName"), "Username");
    EXPECT_FALSE(s.HasKey("selPlyr"));
    EXPECT_EQ(GlobalVariables::playerCharacterInd, 0);
    EXPECT_EQ(GlobalVariables::diffucultyInd, 0);
}

TEST_F(Launch, LaterLaunchKeepsWhatIsStoredAndHidesOnlinePlay) {
    {
        // The store lives in a block of its own, so it is gone before the engine opens the same
        // file. Each value differs from the first-launch default, which shows that none is
        // overwritten.
        platform::SettingsStore s(dir.Path() / "settings.json");
        s.SetInt("audio", 0);
        s.SetInt("audience", 0);
        s.SetInt("npcDiff", 3);
        s.SetInt("selPlyr", 2);
        s.SetString("usrName", "Rim Queen");
        s.SetInt("multiPlyrOpn", 1);
    }
    auto engine = MakeEngine();
    Scenes::Load(*engine, "Setup");
    for (int i = 0; i < 4; ++i) engine->Tick(1.f / 60.f);
    auto& s = *engine->Settings();
    EXPECT_EQ(s.GetInt("audio", -1), 0);
    EXPECT_EQ(s.GetInt("audience", -1), 0);
    EXPECT_EQ(s.GetInt("npcDiff", -1), 3);
    EXPECT_EQ(s.GetString("usrName"), "Rim Queen");
    // It was stored as 1, and the launch must remove the key altogether.
    EXPECT_FALSE(s.HasKey("multiPlyrOpn"));
    EXPECT_EQ(GlobalVariables::playerCharacterInd, 2);
    EXPECT_EQ(GlobalVariables::diffucultyInd, 3);
}

// The wait is one second of scaled time, so at a higher scale it ends sooner on the real clock: 1
// / 1.3 is about 0.77 s. The scale is set only once the scene is there, and the clock is read
// right after that.
TEST_F(Launch, SetupWaitsOneSecondOfGameTime) {
    auto engine = MakeEngine();
    Scenes::Load(*engine, "Setup");
    while (engine->GetScene().Name() != "Setup") engine->Tick(1.f / 60.f);
    engine->GetTime().SetTimeScale(Config::timeScale);
    auto* setup = engine->GetScene().Find<SetupSceneController>();
    ASSERT_NE(setup, nullptr);
    float startReal = engine->GetTime().RealTime();
    float startedAt = -1.f;
    // Up to two real seconds. If the load never starts, startedAt stays -1 and the comparison
    // below fails.
    for (int i = 0; i < 120 && startedAt < 0.f; ++i) {
        engine->Tick(1.f / 60.f);
        if (setup->asy) startedAt = engine->GetTime().RealTime() - startReal;
    }
    EXPECT_NEAR(startedAt, 1.f / Config::timeScale, 1.f / 60.f + 1e-4f);  // about 0.77 s
}

// What a title screen's bar reads in each frame that is drawn.
struct BarWatch : platform::Component {
    platform::Slider* bar = nullptr;
    platform::Text* text = nullptr;
    std::vector<float>* values = nullptr;
    std::string* lastText = nullptr;
    // The component goes away with its scene, so the readings are written through pointers to the
    // test's own variables, which are still there after the change to the hub.
    void OnAfterFrame() override {
        values->push_back(bar->value);
        *lastText = text->text;
    }
};

// The set-up scene is the title screen too: its bar climbs with the practice hub's load and is
// full in the last frame drawn before the hub takes over.
TEST_F(Launch, SetupShowsTheTitleWithTheHubsLoadOnItsBar) {
    auto engine = MakeEngine();
    Scenes::Load(*engine, "Setup");
    while (engine->GetScene().Name() != "Setup") engine->Tick(1.f / 60.f);
    auto& scene = engine->GetScene();
    ASSERT_NE(scene.FindObject("Title"), nullptr);
    EXPECT_EQ(scene.FindObject("Title")->Get<platform::Text>()->text, "HOOP RUMBLE");
    std::vector<float> values;
    std::string lastText;
    auto& watch = scene.FindObject("Setup")->AddComponent<BarWatch>();
    watch.bar = scene.FindObject("ProgressBar")->Get<platform::Slider>();
    watch.text = scene.FindObject("ProgressText")->Get<platform::Text>();
    watch.values = &values;
    watch.lastText = &lastText;
    // Stops when the scene changes or after 600 ticks, about 10 s, so a load that hangs fails on
    // the name check and does not run for ever.
    for (int i = 0; i < 600 && engine->GetScene().Name() == "Setup"; ++i) engine->Tick(1.f / 60.f);
    EXPECT_EQ(engine->GetScene().Name(), "Practice");
    // More than 30 readings must exist, or the order check below would pass on next to nothing;
    // front() and back() need at least one.
    ASSERT_GT(values.size(), 30u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the bar went back";
    EXPECT_EQ(values.front(), kSplashShareOfLaunch);  // where the splash left it
    EXPECT_EQ(values.back(), 1.f);
    EXPECT_EQ(lastText, "Getting the court ready... 100%");
}

// Whether a point on the floor lies inside a zone's volume, seen from above.
bool OnZone(const platform::SceneObject* zone, platform::Vec3 p) {
    // Without a zone, or for a zone without a box, nothing is inside. Height is ignored, the edges
    // count as inside, and the zone's rotation and scale are not applied: a box of size 4 centred
    // on x = 1 covers x from -1 to 3.
    const auto* box = zone ? zone->Get<platform::BoxCollider>() : nullptr;
    if (!box) return false;
    platform::Vec3 c = zone->GetTransform().Position() + box->Center(), h = box->Size() * 0.5f;
    return std::abs(p.x - c.x) <= h.x && std::abs(p.z - c.z) <= h.z;
}

// Every digit on the floor stands in the zone whose points it names, for the player on this
// phone: in practice, in a match, and for the online client, who plays the far side.
TEST_F(Launch, TheFloorDigitsStandInTheZonesTheyName) {
    auto engine = MakeEngine();
    struct Case {
        const char* scene;
        bool farSide;
    } cases[] = {{"Practice", false}, {"Level", false}, {"Level", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << (c.farSide ? ", the far side" : ""));
        Scenes::Load(*engine, c.scene);
        for (int i = 0; i < 5 && engine->GetScene().Name() != c.scene; ++i)
            engine->Tick(1.f / 60.f);
        auto* court = engine->GetScene().Find<CourtSetupController>();
        ASSERT_TRUE(court && court->pointTexts);
        // An online player who is not the master client is the one who plays the far side. Both
        // flags must be set before Setup() reads them, and multiPlayer is put back straight after
        // because it is global.
        GlobalVariables::multiPlayer = c.farSide;
        GlobalVariables::masterClient = false;
        court->Setup();
        GlobalVariables::multiPlayer = false;
        ASSERT_TRUE(court->pointTexts->IsActiveInHierarchy());
        platform::SceneObject* two =
            c.farSide ? court->npcPoint2Collider : court->playerPoint2Collider;
        platform::SceneObject* five =
            c.farSide ? court->npcPoint5Collider : court->playerPoint5Collider;
        std::map<int, int> digits;
        for (platform::Transform* d : court->pointTexts->GetTransform().Children()) {
            const std::string& name = d->Object().name;
            // Children whose names begin with none of the three words give 0 and are skipped.
            int shows = name.starts_with("Two")     ? 2
                        : name.starts_with("Three") ? 3
                        : name.starts_with("Five")  ? 5
                                                    : 0;
            if (!shows) continue;
            platform::Vec3 at = d->Position();
            // Three has no zone of its own: it is whatever lies in neither the two nor the five.
            // The two is asked first, so it wins where the zones overlap.
            int scores = OnZone(two, at) ? 2 : OnZone(five, at) ? 5 : 3;
            EXPECT_EQ(scores, shows) << name << " at " << at.x << ", " << at.z;
            ++digits[shows];
        }
        // Without these counts the loop would pass on a floor with no digits at all.
        EXPECT_EQ(digits[2], 1);
        EXPECT_GE(digits[3], 3);
        EXPECT_GE(digits[5], 3);  // across the whole own half
    }
}

// What the splash shows each frame, and when "Setup" takes over, in real seconds.
struct SplashRun {
    std::vector<std::string> labels;
    // All three stay at -1 until the moment they record has been seen.
    float firstFullAt = -1.f, setupAt = -1.f, overlayAtLoad = -1.f;
};

// Plays the splash until "Setup" takes over, at most 600 ticks. A forcedScale of 0 leaves the
// game's time scale alone. The start is read after the splash has appeared, so the time to load it
// is not counted.
SplashRun RunSplash(Engine& engine, float forcedScale) {
    SplashRun run;
    Scenes::Load(engine, "Splash");
    while (engine.GetScene().Name() != "Splash") engine.Tick(1.f / 60.f);
    if (forcedScale > 0.f) engine.GetTime().SetTimeScale(forcedScale);
    // The reference stays good across the change of scene, because the engine swaps the contents
    // under the same object; that is why the loop can watch its name.
    auto& scene = engine.GetScene();
    auto* text = scene.FindObject("ProgressText")->Get<platform::Text>();
    auto* overlay = scene.FindObject("BlackOverlay")->Get<platform::GroupAlpha>();
    auto* bar = scene.FindObject("ProgressBar", true);
    float start = engine.GetTime().RealTime();
    engine.Tick(1.f / 60.f);
    EXPECT_FALSE(bar->ActiveSelf());  // hidden until the load starts
    for (int i = 0; i < 600 && scene.Name() != "Setup"; ++i) {
        engine.Tick(1.f / 60.f);
        // Asked right after the tick and before text and overlay are touched: they belong to the
        // splash, which is gone once the name has changed.
        if (scene.Name() == "Setup") {
            run.setupAt = engine.GetTime().RealTime() - start;
            break;
        }
        std::string label = text->text;
        // A label is kept only when it differs from the last one, so the list holds the changes
        // and not one entry for each frame.
        if (run.labels.empty() || run.labels.back() != label) run.labels.push_back(label);
        if (label == "Loading... 20%" && run.firstFullAt < 0.f)
            run.firstFullAt = engine.GetTime().RealTime() - start;
        // The first label that is not empty marks the start of the load.
        if (!label.empty() && run.overlayAtLoad < 0.f) run.overlayAtLoad = overlay->alpha;
    }
    return run;
}

TEST_F(Launch, SplashFadesThenShowsTheLoadInRealTime) {
    auto engine = MakeEngine();
    SplashRun run = RunSplash(*engine, 0.f);
    // The splash's load is the launch bar's first fifth.
    EXPECT_EQ(run.labels,
              (std::vector<std::string>{"", "Loading... 0%", "Loading... 6%", "Loading... 20%"}));
    EXPECT_NEAR(run.overlayAtLoad, 0.5f, 0.02f);  // faded halfway before the bar shows
    // One real second, then the fade of 100 short real-time waits, then the load.
    EXPECT_GT(run.firstFullAt, 2.f);
    // A full bar stays for half a real second before the scene changes; two frames of slack cover
    // the ticks in which each end is noticed.
    EXPECT_NEAR(run.setupAt - run.firstFullAt, 0.5f, 2.f / 60.f + 1e-4f);

    // The same timings whatever the game's time scale.
    auto fast = MakeEngine();
    // Double game speed must change neither the labels nor, within a millisecond, the moment
    // "Setup" appears.
    SplashRun scaled = RunSplash(*fast, 2.f);
    EXPECT_EQ(scaled.labels, run.labels);
    EXPECT_NEAR(scaled.setupAt, run.setupAt, 1e-3f);
    // The services object outlived the change.
    EXPECT_NE(fast->GetScene().FindObject("Services"), nullptr);
    EXPECT_TRUE(EventManagerController::_instance);
}

// From launch to the hub one bar moves only forward, over both title screens, and is full once.
TEST_F(Launch, OneBarOnlyMovesForwardFromLaunchToTheHub) {
    auto engine = MakeEngine();
    Scenes::Load(*engine, "Splash");
    // What every frame drawn with the bar shown reads, whichever title screen it is on.
    struct Watch : platform::Component {
        platform::SceneObject* bar = nullptr;
        std::vector<float>* values = nullptr;
        void OnAfterFrame() override {
            // Frames in which the bar is hidden are left out, so the first reading is the first
            // one a player sees.
            if (bar->IsActiveInHierarchy()) values->push_back(bar->Get<platform::Slider>()->value);
        }
    };
    std::vector<float> values;
    std::vector<std::string> scenes;
    for (int i = 0; i < 1200 && engine->GetScene().Name() != "Practice"; ++i) {
        auto& scene = engine->GetScene();
        // Each title screen gets its own watch the first time its name turns up, and all of them
        // write to the same list. The watch sits on the object that has the scene's name. The
        // empty name before the first load is passed over.
        if (scene.Name() != "" && (scenes.empty() || scenes.back() != scene.Name())) {
            scenes.push_back(scene.Name());
            auto& watch = scene.FindObject(scene.Name())->AddComponent<Watch>();
            watch.bar = scene.FindObject("ProgressBar", true);
            watch.values = &values;
        }
        engine->Tick(1.f / 60.f);
    }
    ASSERT_EQ(engine->GetScene().Name(), "Practice");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Setup"}));
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the bar went back";
    EXPECT_EQ(values.front(), 0.f);
    // The first full reading must also be the last element: with 200 readings, find() has to stop
    // at index 199.
    EXPECT_EQ(values.back(), 1.f);
    // Full only at the very end, not first on the splash.
    EXPECT_EQ(std::ranges::find(values, 1.f) - values.begin(),
              static_cast<std::ptrdiff_t>(values.size()) - 1);
}

TEST_F(Launch, SplashReportsTheStartToTheLocalAnalyticsLog) {
    auto engine = MakeEngine();
    RunSplash(*engine, 0.f);
    // The file is read while the engine is still alive, so the log must have reached the disk by
    // then and not only at shutdown.
    std::ifstream in(dir.Path() / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find(R"("name":"Game_Started")"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("event":"app_open")"), std::string::npos);
    EXPECT_NE(all.find(R"("value":"Google")"), std::string::npos);
}

TEST_F(Launch, PracticeAndMatchAssembleTheirCharacters) {
    auto engine = MakeEngine();
    // Cleared so that the null check below speaks for the practice scene and not for an earlier
    // test.
    GlobalVariables::npcManager = nullptr;
    Scenes::Load(*engine, "Practice");
    for (int i = 0; i < 5 && engine->GetScene().Name() != "Practice"; ++i) engine->Tick(1.f / 60.f);
    ASSERT_EQ(engine->GetScene().Name(), "Practice");
    ASSERT_TRUE(GlobalVariables::playerManager);
    EXPECT_FALSE(GlobalVariables::npcManager);
    EXPECT_TRUE(GlobalVariables::ballController);
    ASSERT_TRUE(GlobalVariables::holdingBall);
    EXPECT_FALSE(GlobalVariables::holdingBall->ActiveSelf());
    EXPECT_EQ(GlobalVariables::characterTypeCount, 6);
    EXPECT_EQ(GlobalVariables::ballTypeCount, 3);
    auto* court = engine->GetScene().Find<CourtSetupController>();
    ASSERT_NE(court, nullptr);
    EXPECT_TRUE(court->pointTexts->ActiveSelf());  // the practice variant
    EXPECT_FALSE(court->npcHoopController->Object().ActiveSelf());

    // Loaded over the practice scene in the same engine, so the match has to replace the globals
    // that practice set.
    Scenes::Load(*engine, "Level");
    for (int i = 0; i < 5 && engine->GetScene().Name() != "Level"; ++i) engine->Tick(1.f / 60.f);
    ASSERT_EQ(engine->GetScene().Name(), "Level");
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
    ASSERT_TRUE(player && npc);
    EXPECT_EQ(player->oppCharacterManagerSC, npc);
    EXPECT_EQ(npc->oppCharacterManagerSC, player);
    // Looked up again, since the earlier pointer belongs to the practice scene that has been
    // replaced.
    court = engine->GetScene().Find<CourtSetupController>();
    EXPECT_TRUE(court->pointTexts->ActiveSelf());  // the player's zones, in a match too
    EXPECT_TRUE(court->npcHoopController->Object().ActiveSelf());
    // One bus only, the persistent one, across both scenes.
    EXPECT_EQ(engine->GetScene().FindAll<EventManagerController>().size(), 1u);
}

TEST(TimeScalerTest, SpeedsGameTimeUpWhenFramesDrop) {
    struct Case {
        int fps;
        float startScale;
        float want;
    } cases[] = {
        {60, 1.3f, 1.3f}, {60, 0.7f, 0.7f}, {120, 1.3f, 1.3f},  // never put back
        {40, 1.3f, 1.8f}, {30, 1.3f, 2.0f}, {20, 1.3f, 2.0f},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.fps);
        Engine engine;
        engine.GetScene().CreateObject("t").AddComponent<TimeScaler>();
        engine.GetTime().SetTimeScale(c.startScale);
        // Two real seconds at any rate: 80 ticks at 40 frames a second, 240 at 120.
        for (int i = 0; i < c.fps * 2; ++i) engine.Tick(1.f / static_cast<float>(c.fps));
        EXPECT_NEAR(engine.GetTime().TimeScale(), c.want, 1e-5f);
    }
}

}  // namespace
}  // namespace hr
