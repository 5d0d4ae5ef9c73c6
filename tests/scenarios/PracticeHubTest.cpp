#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/Autopilot.h"
#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTypeController.h"
#include "characters/HoopController.h"
#include "flow/PracticeMissionController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Controls.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"
#include "ui/GameUIController.h"
#include "ui/UIAvatarController.h"

namespace hr {
namespace {

class PracticeHub : public test::OnShippedAssets<> {
protected:
    void SetUp() override {
        OnShippedAssets::SetUp();
        // The globals outlive a single test, so what an earlier match left there is cleared before
        // the engine starts.
        GlobalVariables::ResetMatch();
    }
    static platform::EngineOptions Options(const test::TempDir& d, uint64_t seed) {
        platform::EngineOptions o;
        o.dataDir = d.Path();
        o.seed = seed;
        o.seeded = true;
        return o;
    }
    // The condition is asked before every tick and once after the last, so it runs even when the
    // limit is 0. Callers use it to store the pointer they were waiting for, which is why it may
    // be called many times and must be cheap to repeat.
    static bool RunUntil(platform::Engine& e, const std::function<bool()>& done, float limit) {
        for (float t = 0.f; t < limit; t += 1.f / 60.f) {
            if (done()) return true;
            e.Tick(1.f / 60.f);
        }
        return done();
    }
    static platform::Button* Shown(platform::Engine& e, const std::string& handler) {
        for (platform::Button* b : e.GetScene().FindAll<platform::Button>(true))
            if (b->onClick == handler && b->Object().IsActiveInHierarchy()) return b;
        return nullptr;
    }
    test::TempDir dir;
};

// The look a character's model shows: the one whose parts are all visible.
int ShownLook(const CharacterManagerSC& c) {
    const CharacterTypeController* looks = c.characterTypeController;
    if (!looks) return -1;
    for (size_t i = 0; i < looks->characterTypes.size(); ++i) {
        // A look without parts starts as false; otherwise it would pass as fully visible. If
        // several looks qualify, the lowest index is returned.
        bool all = !looks->characterTypes[i].gameObjects.empty();
        for (const platform::SceneObject* o : looks->characterTypes[i].gameObjects)
            all = all && o->IsActiveInHierarchy();
        if (all) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(PracticeHub, AcceptingTheChallengePlaysAgainstTheLookShown) {
    // The way to the match menu, or the challenger itself: its picture or its words, tapped
    // where they are on the screen. None of the taps is a shot.
    struct Case {
        const char* what;
        const char* path;  // under the interface; empty: the PLAY MATCH button
    } cases[] = {{"PLAY MATCH", ""},
                 {"the challenger", "Practice/Challenger/Avatar"},
                 {"its words", "Practice/Challenger/Bubble"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir d;
        {
            platform::Engine setup(Options(d, 1));
            setup.Settings()->SetInt(Config::PP_tutorialDone, 1);
        }
        platform::Engine engine(Options(d, 21));
        platform::Scenes::Load(engine, "Practice");
        ASSERT_TRUE(RunUntil(
            engine, [&] { return engine.GetScene().Name() == "Practice"; }, 1.f));
        UIAvatarController* avatar = nullptr;
        auto* ui = engine.GetScene().Find<GameUIController>(true);
        ASSERT_NE(ui, nullptr);
        platform::SceneObject* words =
            platform::FindByPath(ui->Object(), "Practice/Challenger/Bubble");
        ASSERT_TRUE(RunUntil(
            engine,
            [&] {
                avatar = engine.GetScene().Find<UIAvatarController>(false);
                return avatar != nullptr && words && words->IsActiveInHierarchy();
            },
            12.f))
            << "the challenger never came";
        int shown = avatar->ShownLook();
        EXPECT_NE(shown, GlobalVariables::playerCharacterInd);
        EXPECT_TRUE(Shown(engine, "LoadPractice")) << "the exit button is there after the tutorial";
        bool shot = false;
        if (!*c.path) {
            platform::Button* play = Shown(engine, "PracticeLetsMatchUI");
            ASSERT_NE(play, nullptr);
            play->Click();
        } else {
            platform::SceneObject* target = platform::FindByPath(ui->Object(), c.path);
            ASSERT_NE(target, nullptr);
            platform::Vec2 at{0.f};
            for (const platform::UiNode& n : engine.Service<platform::UiSystem>().Layout())
                if (n.object == target) at = n.rect.Centre();
            ASSERT_GT(at.x, 0.f);
            auto& input = engine.Service<platform::DeviceInput>();
            input.PointerDown(1, at);
            engine.Tick(1.f / 60.f);
            input.PointerUp(1, at);
            engine.Tick(1.f / 60.f);
            shot = engine.Service<platform::Controls>().ShotReleasedThisFrame();
        }
        EXPECT_FALSE(shot);
        EXPECT_FALSE(avatar->Object().IsActiveInHierarchy()) << "the menu sends the challenger off";
        platform::Button* go = nullptr;
        ASSERT_TRUE(RunUntil(
            engine, [&] { return (go = Shown(engine, "LetsMatchBtn")) != nullptr; }, 2.f));
        go->Click();
        ASSERT_TRUE(RunUntil(
            engine,
            [&] {
                return engine.GetScene().Name() == "Level" && GlobalVariables::npcManager.Get();
            },
            3.f));
        engine.Tick(1.f / 60.f);
        EXPECT_EQ(GlobalVariables::npcCharacterInd, shown);
        EXPECT_EQ(ShownLook(*GlobalVariables::npcManager.Get()), shown);
    }
}

// The mission card and the challenger's words sit where the play is not: the hoop and the ball
// going in always show, and so does the player on the spots the missions score from.
TEST_F(PracticeHub, TheMissionCardAndTheChallengersWordsLeaveTheHoopAndThePlayerInSight) {
    {
        platform::Engine setup(Options(dir, 1));
        setup.Settings()->SetInt(Config::PP_tutorialDone, 1);
    }
    platform::Engine engine(Options(dir, 21));
    platform::Scenes::Load(engine, "Practice");
    ASSERT_TRUE(RunUntil(
        engine, [&] { return engine.GetScene().Name() == "Practice"; }, 1.f));
    auto* ui = engine.GetScene().Find<GameUIController>(true);
    ASSERT_NE(ui, nullptr);
    platform::SceneObject* card = platform::FindByPath(ui->Object(), "Practice/Missions/Bubble");
    platform::SceneObject* words = platform::FindByPath(ui->Object(), "Practice/Challenger/Bubble");
    ASSERT_TRUE(card && words);
    ASSERT_TRUE(RunUntil(
        engine, [&] { return card->IsActiveInHierarchy() && words->IsActiveInHierarchy(); }, 12.f))
        << "the card or the challenger never came";
    auto box = [&](platform::SceneObject* o) {
        for (const platform::UiNode& n : engine.Service<platform::UiSystem>().Layout())
            if (n.object == o) return n.rect;
        return platform::UiRect{};
    };
    const platform::UiRect cardBox = box(card), wordsBox = box(words);
    ASSERT_GT(cardBox.Size().x, 10.f);
    ASSERT_GT(wordsBox.Size().x, 10.f);
    platform::Camera* cam = platform::Camera::Main(engine.GetScene());
    ASSERT_NE(cam, nullptr);
    const platform::Vec2 screen = engine.Service<platform::UiSystem>().ScreenSize();
    auto covered = [&](const platform::UiRect& r, platform::Vec3 world) {
        platform::Vec3 v = cam->WorldToViewportPoint(world);
        platform::Vec2 at{v.x * screen.x, v.y * screen.y};
        return v.z > 0.f && at.x > r.min.x && at.x < r.max.x && at.y > r.min.y && at.y < r.max.y;
    };
    HoopController* hoop = engine.GetScene().Find<HoopController>();
    ASSERT_TRUE(hoop && hoop->trigger);
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    ASSERT_TRUE(player && player->hip);
    auto spots = [&] {
        platform::Vec3 feet = player->GetTransform().Position();
        return std::vector<platform::Vec3>{feet, player->hip->Position(),
                                           player->hip->Position() + platform::Vec3(0, 0.8f, 0)};
    };
    // Where the challenger finds the player: the words leave the player and the hoop clear.
    for (platform::Vec3 p : spots()) EXPECT_FALSE(covered(wordsBox, p));
    EXPECT_FALSE(covered(wordsBox, hoop->trigger->Position()));
    // The card leaves the hoop clear and the player wherever a mission's shot is taken.
    struct Spot {
        float x, z;
    } where[] = {{0, 0}, {-3, 0}, {3, 0}, {0, -3}, {0, 3}, {-3, -6}, {3, 6}, {0, -7}, {0, 7}};
    for (Spot w : where) {
        SCOPED_TRACE(testing::Message() << "at " << w.x << ", " << w.z);
        words->SetActive(false);
        player->GetTransform().SetPosition({w.x, player->GetTransform().Position().y, w.z});
        if (player->rgBody) player->rgBody->SetVelocity(platform::Vec3(0.f));
        for (int i = 0; i < 120; ++i) {
            player->GetTransform().SetPosition({w.x, player->GetTransform().Position().y, w.z});
            engine.Tick(1.f / 60.f);
        }
        for (platform::Vec3 p : spots()) {
            EXPECT_FALSE(covered(cardBox, p));
        }
        EXPECT_FALSE(covered(cardBox, hoop->trigger->Position()));
    }
    // The card is where the thumb steers: a press on it is the stick's, and its lift a shot.
    auto& input = engine.Service<platform::DeviceInput>();
    auto& controls = engine.Service<platform::Controls>();
    const platform::Vec2 on = cardBox.Centre();
    input.PointerDown(1, on);
    engine.Tick(1.f / 60.f);
    input.PointerMove(1, on + platform::Vec2(150.f, 0.f));
    engine.Tick(1.f / 60.f);
    EXPECT_GT(controls.Record().stick.x, 0.5f);
    input.PointerUp(1, on + platform::Vec2(150.f, 0.f));
    engine.Tick(1.f / 60.f);
    EXPECT_TRUE(controls.ShotReleasedThisFrame());
}

// The first launch on the practice hub, played through the controls record by the autopilot:
// the tutorial from its first line to the let's-match menu.
TEST_F(PracticeHub, TheAutopilotCompletesTheTutorialAndReachesTheLetsMatchMenu) {
    platform::Engine engine(Options(dir, 11));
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
    // The dunk step says the bar is full: it must be, so its first basket is the dunk.
    struct Baskets {
        int goals = 0, dunks = 0;
        void Goal(int, platform::Vec3, bool) { ++goals; }
        void Dunk(platform::Vec3, bool) {
            if (++dunks == 1 && ui) barAtDunk = ui->slamDunkSlider->value;
        }
        GameUIController* ui = nullptr;
        std::optional<float> barAtDunk;
    } baskets;
    auto* ui = engine.GetScene().Find<GameUIController>(true);
    ASSERT_TRUE(ui && ui->slamDunkSlider);
    baskets.ui = ui;
    engine.Service<EventBus>().OnGoal.Subscribe(&baskets, &Baskets::Goal);
    engine.Service<EventBus>().OnDunk.Subscribe(&baskets, &Baskets::Dunk);
    double dunkStepAt = -1.0;
    double doneShownAt = -1.0;
    bool barChecked = false;
    bool reached = false;
    const float limit = 1500.f;  // game seconds; the tutorial takes a few minutes
    while (engine.GetTime().GameTimeExact() < limit) {
        engine.Tick(dt);
        if (const SubMission* sub = missions->CurrentSubMission())
            if (seen.empty() || seen.back() != sub->missionTexts[0]) {
                seen.push_back(sub->missionTexts[0]);
                if (sub->fillSlamDunkBar) {
                    EXPECT_GE(me->slamDunkPoint, static_cast<float>(Config::slamDunkPoint));
                    dunkStepAt = engine.GetTime().GameTimeExact();
                }
            }
        // And the bar shows it full until the dunk, or for a second at least.
        if (dunkStepAt > 0.0 && !barChecked &&
            (baskets.dunks > 0 || engine.GetTime().GameTimeExact() > dunkStepAt + 1.0)) {
            barChecked = true;
            EXPECT_GE(baskets.barAtDunk.value_or(ui->slamDunkSlider->value),
                      ui->slamDunkSlider->maxValue - 0.01f);
        }
        if (const TextsObj* done = missions->tutorialMission->mission.missionCompletedTextObj.get();
            done && doneShownAt < 0.0 && !missions->missiontextsUI.empty() &&
            missions->missiontextsUI[0]->Object().IsActiveInHierarchy() &&
            std::count(done->texts.begin(), done->texts.end(), missions->missiontextsUI[0]->text))
            doneShownAt = engine.GetTime().GameTimeExact();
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
    EXPECT_TRUE(barChecked);
    // The end of the tutorial is said long enough to be read before the menu comes over it.
    ASSERT_GE(doneShownAt, 0.0);
    EXPECT_GE(engine.GetTime().GameTimeExact() - doneShownAt, 3.0);
    EXPECT_GE(baskets.dunks, 1);
    engine.Service<EventBus>().OnGoal.Unsubscribe(&baskets, &Baskets::Goal);
    engine.Service<EventBus>().OnDunk.Unsubscribe(&baskets, &Baskets::Dunk);

    // Practising on: the way out, a random mission from its first step, and the challenger.
    platform::Button* keep = Shown(engine, "KeepPracticingBtnClicked");
    ASSERT_NE(keep, nullptr);
    keep->Click();
    EXPECT_TRUE(exit->Object().IsActiveInHierarchy());
    ASSERT_TRUE(RunUntil(
        engine,
        [&] {
            return missions->CurrentSubMission() &&
                   missions->CurrentSubMission()->missionTexts[0] != tutorial.back();
        },
        2.5f));
    EXPECT_EQ(missions->subMissionIndex, 0);
    EXPECT_TRUE(RunUntil(
        engine, [&] { return engine.GetScene().Find<UIAvatarController>(false); }, 8.f));
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// What the player is waiting on when the ball lies free and untaken.
std::string Why(const CharacterManagerSC& me, const BallController& ball) {
    std::string s;
    auto add = [&](bool on, const char* name) {
        if (on) s += std::string(name) + " ";
    };
    add(me.cantGrab, "cantGrab");
    add(me.shooting, "shooting");
    add(me.shootingStart, "shootingStart");
    add(me.fall, "fall");
    add(me.dunking, "dunking");
    add(me.santra, "santra");
    add(me.corner, "corner");
    add(me.freeze, "freeze");
    add(me.lighting, "lighting");
    add(me.explode, "explode");
    add(ball.ballIsDeactive, "ballIsDeactive");
    add(!ball.Object().IsActiveInHierarchy(), "ballHidden");
    add(me.grabBallTrigger && !me.grabBallTrigger->IsActiveInHierarchy(), "grabVolumeOff");
    add(GlobalVariables::gameOver, "gameOver");
    return s;
}

TEST_F(PracticeHub, AFreeBallAtRestIsAlwaysTakenByAPlayerWhoRunsToIt) {
    for (uint64_t seed : {3u, 5u, 8u, 13u}) {
        SCOPED_TRACE(seed);
        test::TempDir d;
        platform::Engine engine(Options(d, seed));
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
        pilot.skill = static_cast<int>(seed * 7 % 100);
        pilot.seed = seed;
        float untaken = 0.f, longest = 0.f;
        std::string why;
        auto& controls = engine.Service<platform::Controls>();
        uint64_t rng = seed * 0x9e3779b97f4a7c15ull;
        auto next = [&] {
            rng ^= rng << 13;
            rng ^= rng >> 7;
            rng ^= rng << 17;
            return static_cast<float>(rng % 10000) / 10000.f;
        };
        while (engine.GetTime().GameTimeExact() < 900.0) {
            // A restless thumb on top of the autopilot: taps at any moment, and now and then
            // a push the other way.
            if (next() < 0.03f) controls.ReleaseShot();
            if (next() < 0.01f) controls.SetStick({next() * 2.f - 1.f, next() * 2.f - 1.f});
            engine.Tick(dt);
            BallController* ball = GlobalVariables::ballController.Get();
            if (!ball || !(me = GlobalVariables::playerManager.Get())) break;
            bool freeAtRest =
                !ball->owner && !ball->ballInAir && !ball->dunk &&
                glm::length(ball->rgBody ? ball->rgBody->Velocity() : platform::Vec3(0.f)) < 0.2f;
            untaken = freeAtRest ? untaken + engine.GetTime().DeltaTime() : 0.f;
            if (untaken > longest) {
                longest = untaken;
                why = Why(*me, *ball);
            }
        }
        // The autopilot runs to a free ball at once; a few seconds cover its way there and a
        // no-grab window, and the menus that come up between missions.
        EXPECT_LT(longest, 12.f) << "the ball lay free and untaken; the player was: " << why;
    }
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// Once the tutorial is done and two matches are played, the invitation comes one time in four
// that the practice court shows: at launch, and on every return from a match.
TEST_F(PracticeHub, ThePlayoffsInvitationShowsAboutOneTimeInFour) {
    struct Case {
        const char* what;
        bool returns;  // one game going back and forth; else a new launch each time
        int times;
    } cases[] = {{"launches", false, 120}, {"returns from a match", true, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int shown = 0;
        test::TempDir d;
        std::unique_ptr<platform::Engine> kept;
        for (int i = 0; i < c.times; ++i) {
            std::unique_ptr<platform::Engine> fresh;
            if (!c.returns || !kept) {
                fresh = std::make_unique<platform::Engine>(Options(d, 100 + i));
                fresh->Service<platform::AudioDevice>().DisableOutput();
                fresh->Settings()->SetInt(Config::PP_tutorialDone, 1);
                fresh->Settings()->SetInt(Config::PP_MatchPlayed, 2);
            }
            if (c.returns && !kept) kept = std::move(fresh);
            platform::Engine& engine = c.returns ? *kept : *fresh;
            platform::Scenes::Load(engine, "Practice");
            RunUntil(
                engine, [] { return false; }, 3.f);
            if (Shown(engine, "CratePlayoffBtn")) ++shown;
            if (!c.returns) continue;
            platform::Scenes::Load(engine, "Level");
            RunUntil(
                engine, [] { return false; }, 1.f);
        }
        // Binomial: a quarter of 80 to 120 lies well inside these bounds, short of a fault.
        EXPECT_GT(shown, c.times / 8);
        EXPECT_LT(shown, c.times * 3 / 8);
    }
}

}  // namespace
}  // namespace hr
