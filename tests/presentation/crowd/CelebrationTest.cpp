/*
 * Checks the celebration side of the crowd: cheerleaders, seat-row culling, spinners, seat
 * placement and the on/off switch. The first four tests drive single components on the CrowdScene
 * fixture, raising bus events or calling Setup and Sort by hand, then ticking in 0.05 s frames and
 * reading object state. CrowdToggle builds an engine twice over one temporary folder, so the
 * choice has to travel through the saved settings. The last test loads the shipped Level and
 * follows the same components through whistle, celebration and the move to Practice.
 * GlobalVariables::npcManager is shared state: non-null stands for an opponent, and the tests that
 * set it must clear it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Scenes.h"
#include "platform/core/DebugLog.h"
#include "platform/ui/Widgets.h"
#include "presentation/EndGameParticles.h"
#include "presentation/crowd/AudicenceSorter.h"
#include "presentation/crowd/CrowdScene.h"
#include "presentation/crowd/PonponGirls.h"
#include "presentation/crowd/RotateMe.h"
#include "presentation/crowd/SeatsCulling.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"
#include "ui/AudienceOnOffBtn.h"

namespace hr {
namespace {

using test::CrowdScene;

bool SameTurn(platform::Quat a, platform::Quat b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot is
    // the cosine of half the angle between the two, so 0.9999 lets them differ by about 1.6
    // degrees, enough for the rounding of many small steps.
    return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 0.9999f;
}

TEST_F(CrowdScene, CheerleadersComeOutForTheCelebrationAndLeaveWithTheScene) {
    // The opponent pass comes first; clearing npcManager at the end of it is what makes the second
    // pass a practice court.
    for (bool opponent : {true, false}) {
        SCOPED_TRACE(opponent ? "match" : "practice court");
        if (opponent) WithOpponent();
        auto& root = platform::Resources::Instantiate(engine.GetScene(), "Crowd");
        auto* girls = root.FindInChildren<PonponGirls>(true);
        ASSERT_NE(girls, nullptr);
        ASSERT_FALSE(girls->fullBodyIKs.empty());
        Tick();  // the starters set everything up
        EXPECT_FALSE(girls->ponponGirls->ActiveSelf());
        // With an opponent the cheerleaders look at the camera; without one they are left with no
        // target.
        for (platform::LookAtIK* ik : girls->fullBodyIKs)
            EXPECT_EQ(ik->target.Get(), opponent ? &camera->GetTransform() : nullptr);
        // A happy crowd alone must not bring them out, even after a second (20 frames) to react.
        bus().OnAudienceHappy.Raise();
        Seconds(1.f);
        EXPECT_FALSE(girls->ponponGirls->ActiveSelf()) << "out before the celebration";
        bus().OnEndMatchCelebrations.Raise();
        // No frame runs between the event and this check, so the girls have to come out inside
        // Raise itself. The same holds for leaving on OnSceneChange below.
        EXPECT_TRUE(girls->ponponGirls->ActiveSelf());
        Seconds(1.f);
        EXPECT_TRUE(girls->ponponGirls->IsActiveInHierarchy());
        bus().OnSceneChange.Raise();
        EXPECT_FALSE(girls->ponponGirls->ActiveSelf());
        engine.GetScene().Destroy(root);
        GlobalVariables::npcManager = nullptr;
        Tick();
    }
}

TEST_F(CrowdScene, SeatRowsShowOnlyNearTheViewOnceTheCameraIsKnown) {
    // Rows sit on both sides of the culling limit, a tenth of the view beyond each edge: 1.05 and
    // -0.05 stay, while 1.1 and -0.1 are already out, so the limit itself counts as hidden.
    struct Case {
        float x, y;
        bool shown;
    } cases[] = {
        {0.5f, 0.5f, true},  {1.05f, 0.5f, true},  {1.1f, 0.5f, false},
        {1.2f, 0.5f, false}, {0.5f, -0.1f, false}, {-0.05f, 1.05f, true},
    };
    auto& seats = engine.GetScene().CreateObject("Seats");
    auto& culling = seats.AddComponent<SeatsCulling>();
    // Rows are created in the order of the cases, so child i of Seats is cases[i] in the checks
    // below.
    for (const Case& c : cases)
        engine.GetScene()
            .CreateObject("Row", &seats.GetTransform())
            .GetTransform()
            .SetPosition(AtViewport(c.x, c.y));
    Tick(2);
    for (platform::Transform* row : seats.GetTransform().Children())
        EXPECT_TRUE(row->Object().ActiveSelf()) << "culled before the set-up";
    // Culling waits for Setup, which finds the main camera; the two frames before it must leave
    // even the far rows on.
    culling.Setup();
    EXPECT_EQ(culling.cameraMain.Get(), camera);
    Tick();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seats.GetTransform().Child(i).Object().ActiveSelf(), cases[i].shown)
            << cases[i].x << ", " << cases[i].y;
    // The camera follows play: rows come back as it turns toward them.
    camera->GetTransform().SetRotation(platform::EulerDegrees({0.f, 20.f, 0.f}));
    Tick();
    EXPECT_TRUE(seats.GetTransform().Child(3).Object().ActiveSelf()) << "row at x 1.2";
}

TEST_F(CrowdScene, SpinnersTurnAboutTheirOwnAxes) {
    struct Case {
        platform::Vec3 start, speeds, after;  // Euler degrees; after one second
    } cases[] = {
        {{0, 0, 0}, {0, 90, 0}, {0, 90, 0}},
        {{0, 0, 0}, {0, 0, -120}, {0, 0, -120}},
        {{90, 0, 0}, {0, 90, 0}, {90, 90, 0}},  // spins about its own y, tipped over
    };
    auto& parent = engine.GetScene().CreateObject("Stand");
    // The parent's 30 degrees must not leak into the result: the test compares local rotations
    // only.
    parent.GetTransform().SetRotation(platform::EulerDegrees({0.f, 30.f, 0.f}));
    for (const Case& c : cases) {
        auto& o = engine.GetScene().CreateObject("Spinner", &parent.GetTransform());
        o.GetTransform().SetLocalRotation(platform::EulerDegrees(c.start));
        o.AddComponent<RotateMe>().rotateSpeeds = c.speeds;
        Seconds(1.f);
        // Multiplying on the right turns about the spinner's own axes; on the left, the tipped
        // case would spin about the parent's y instead. Each case uses one axis, so twenty steps
        // add up to one turn: 90 degrees a second is 4.5 a frame, 90 after 20 frames. Speeds on
        // several axes at once would not add up this way.
        platform::Quat want =
            platform::EulerDegrees(c.start) * platform::EulerDegrees(c.speeds * (20 * kFrame));
        EXPECT_TRUE(SameTurn(o.GetTransform().LocalRotation(), want))
            << c.speeds.x << " " << c.speeds.y << " " << c.speeds.z;
        engine.GetScene().Destroy(o);
    }
    // Headless, a spinner rests.
    auto& resting = engine.GetScene().CreateObject("Spinner", &parent.GetTransform());
    resting.AddComponent<RotateMe>().rotateSpeeds = {0.f, 90.f, 0.f};
    // Drawing goes off before this spinner has had a single frame, so its rotation can be compared
    // exactly with the identity.
    engine.SetDrawn(false);
    Seconds(1.f);
    EXPECT_EQ(resting.GetTransform().LocalRotation(), platform::IdentityQuat());
}

TEST_F(CrowdScene, SorterPutsAPlaceOnEveryMarkerWithItsSeatFlag) {
    auto& s = engine.GetScene();
    auto& holder = s.CreateObject("Places");
    auto& markers = s.CreateObject("Markers");
    // Moving the markers' parent but not the holder tells world positions from local ones: the
    // third marker stands at (-5, 0.95, 12), not at its local (-6, 0.45, 2).
    markers.GetTransform().SetPosition({1.f, 0.5f, 10.f});
    struct Mark {
        platform::Vec3 at;
        float yaw;
        bool sitting;
    } marks[] = {{{0, 0, 0}, 180, true}, {{0.6f, 0, 0}, 180, false}, {{-6, 0.45f, 2}, 90, true}};
    for (const Mark& m : marks) {
        auto& o = s.CreateObject("Marker", &markers.GetTransform());
        o.GetTransform().SetLocalPositionAndRotation(m.at, platform::EulerDegrees({0, m.yaw, 0}));
        o.AddComponent<AudienceCH>().sitting = m.sitting;
    }
    auto& sorter = markers.AddComponent<AudicenceSorter>();
    sorter.AudienceHolder = &holder.GetTransform();
    sorter.placeTemplate = platform::Resources::Load("CrowdPlace");
    sorter.Sort();
    // Fatal, because the loop below indexes the places by marker; place i must belong to marker i.
    ASSERT_EQ(holder.GetTransform().ChildCount(), std::size(marks));
    for (size_t i = 0; i < std::size(marks); ++i) {
        SCOPED_TRACE(i);
        platform::Transform& place = holder.GetTransform().Child(i);
        platform::Transform& marker = markers.GetTransform().Child(i);
        EXPECT_LT(glm::distance(place.Position(), marker.Position()), 1e-5f);
        EXPECT_TRUE(SameTurn(place.Rotation(), marker.Rotation()));
        // The seat flag is on the place's first child, not on the place itself.
        auto* ch = place.Child(0).Object().Get<AudienceCH>();
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(ch->sitting, marks[i].sitting);
    }
}

// Two runs of the game on one data folder, each with its own bus, crowd and interface.
class CrowdToggle : public ::testing::Test {
protected:
    // One launch of the game. The engine owns the scene that crowd and toggle point into, so
    // neither pointer may be used after the Run ends.
    struct Run {
        explicit Run(const test::TempDir& dir) : engine(Options(dir)) {
            RegisterGameTypes();
            platform::Assets::SetRoot(HR_SOURCE_ASSETS);
            platform::Scene& s = engine.GetScene();
            s.CreateObject("EventManager").AddComponent<EventManagerController>();
            s.CreateObject("Main Camera").AddComponent<platform::Camera>().isMain = true;
            GlobalVariables::npcManager = &s.CreateObject("Npc").AddComponent<CharacterManagerSC>();
            crowd = platform::Resources::Instantiate(s, "Crowd").FindInChildren<Audiences>(true);
            auto& ui = platform::Resources::Instantiate(s, "GameUI");
            toggle = ui.FindInChildren<AudienceOnOffBtn>(true);
        }
        // Runs before the engine member is destroyed, so the global never points at an Npc that
        // has gone with its scene.
        ~Run() { GlobalVariables::npcManager = nullptr; }
        // Static because it is called while the engine member is being initialised, before the
        // rest of the Run exists.
        static platform::EngineOptions Options(const test::TempDir& d) {
            platform::EngineOptions o;
            o.dataDir = d.Path();
            o.seed = 3;
            o.seeded = true;
            return o;
        }
        void Frames(int n) {
            for (int i = 0; i < n; ++i) engine.Tick(0.05f);
        }
        bool CrowdShown() const { return crowd->audiencesHolder->ActiveSelf(); }
        // Icon 0 shows while the crowd is on, icon 1 while it is off.
        bool IconShown(int i) const { return toggle->onOffIcons.at(i)->ActiveSelf(); }
        void Click() {
            // A failure here returns from Click only: the button is not pressed, but the calling
            // test carries on.
            ASSERT_TRUE(toggle->Object().IsActiveInHierarchy()) << "clicked while hidden";
            toggle->Object().Get<platform::Button>()->Click();
        }

        platform::Engine engine;
        Audiences* crowd = nullptr;
        AudienceOnOffBtn* toggle = nullptr;
    };
    // Belongs to the fixture rather than to a Run, so the folder and its settings outlast the
    // first launch.
    test::TempDir dir;
};

TEST_F(CrowdToggle, HidesTheWholeCrowdAndIsRememberedAfterARestart) {
    {
        // The block ends this launch before the next begins; overlapping runs would fight over the
        // one npcManager.
        Run run(dir);
        run.engine.Settings()->SetInt(Config::PP_Audience, 1);
        ASSERT_NE(run.toggle, nullptr);
        ASSERT_NE(run.crowd, nullptr);
        EXPECT_FALSE(run.toggle->Object().ActiveSelf()) << "shown before a match set it up";
        run.toggle->Setup();
        run.Frames(2);
        EXPECT_TRUE(run.CrowdShown());
        EXPECT_TRUE(run.IconShown(0));
        EXPECT_FALSE(run.IconShown(1));
        run.Click();
        EXPECT_FALSE(run.CrowdShown());
        EXPECT_FALSE(run.IconShown(0));
        EXPECT_TRUE(run.IconShown(1));
        // The default of -1 is neither state, so a value that was never stored cannot pass for
        // off.
        EXPECT_EQ(run.engine.Settings()->GetInt(Config::PP_Audience, -1), 0);
        run.Frames(10);
        EXPECT_FALSE(run.CrowdShown()) << "the crowd came back by itself";
    }
    {
        Run run(dir);  // the next launch reads the file again
        run.toggle->Setup();
        run.Frames(2);
        EXPECT_FALSE(run.toggle->_on);
        EXPECT_FALSE(run.CrowdShown());
        EXPECT_TRUE(run.IconShown(1));
        run.Click();
        EXPECT_TRUE(run.CrowdShown());
        EXPECT_EQ(run.engine.Settings()->GetInt(Config::PP_Audience, -1), 1);
    }
}

// The shipped match: assembled with the crowd, played to the final whistle, left for practice.
class CrowdInTheMatch : public test::OnShippedAssets<> {
protected:
    static void Run(platform::Engine& e, float seconds) {
        // Steps of 1/60 s, so one second is about 60 frames.
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) e.Tick(1.f / 60.f);
    }
    struct Journal {
        int celebrations = 0;
        void Celebrate() { ++celebrations; }
    };
    test::TempDir dir;
};

TEST_F(CrowdInTheMatch, CrowdWatchesCheersAndStaysOffThePracticeCourt) {
    platform::EngineOptions o;
    o.dataDir = dir.Path();
    o.seed = 11;
    o.seeded = true;
    platform::Engine engine(o);
    engine.SetDrawn(true);  // the crowd moves and is culled only in drawn frames
    // Set before the level loads, so that the match is assembled with the crowd switched on.
    engine.Settings()->SetInt(Config::PP_Audience, 1);
    platform::Scenes::Load(engine, "Level");
    Run(engine, 1.f);
    platform::Scene& s = engine.GetScene();
    auto* crowd = s.Find<Audiences>(true);
    auto* girls = s.Find<PonponGirls>(true);
    auto* seats = s.Find<SeatsCulling>(true);
    auto* toggle = s.Find<AudienceOnOffBtn>(true);
    ASSERT_TRUE(crowd && girls && seats && toggle);
    EXPECT_GE(crowd->animators.size(), 40u);
    EXPECT_LE(crowd->animators.size(), 80u);
    EXPECT_TRUE(crowd->audiencesHolder->ActiveSelf());
    EXPECT_TRUE(toggle->Object().IsActiveInHierarchy());
    EXPECT_NE(seats->cameraMain.Get(), nullptr);
    EXPECT_TRUE(SameTurn(girls->GetTransform().Rotation(), platform::IdentityQuat()));
    EXPECT_FALSE(girls->ponponGirls->ActiveSelf());
    platform::Transform* ball = &GlobalVariables::ballController->GetTransform();
    // Spectators follow the ball during play; after the whistle the same targets must have moved
    // to the camera.
    for (platform::LookAtIK* ik : crowd->fullBodyIKs) EXPECT_EQ(ik->target.Get(), ball);
    int hidden = 0, shown = 0;
    // The holder is active, as checked above, so an inactive place has been switched off on its
    // own.
    for (platform::Transform* place : crowd->audiencesHolder->GetTransform().Children())
        (place->Object().ActiveSelf() ? shown : hidden) += 1;
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0) << "nothing culled";

    Journal journal;
    bus().OnEndMatchCelebrations.Subscribe(&journal, &Journal::Celebrate);
    // One second left on the clock; the loop then allows up to 20 s of play for the celebration
    // and stops at the first.
    GlobalVariables::timer = 1.f;  // to the final whistle
    for (float t = 0.f; t < 20.f && journal.celebrations == 0; t += 1.f / 60.f)
        engine.Tick(1.f / 60.f);
    // Unsubscribed before the assertion, which may return early: the bus must not keep a pointer
    // to a local journal.
    bus().OnEndMatchCelebrations.Unsubscribe(&journal, &Journal::Celebrate);
    // The loop stops after the frame that raised the event, so a count of 2 would mean it was
    // raised twice within one frame.
    ASSERT_EQ(journal.celebrations, 1) << "no celebration";
    EXPECT_TRUE(crowd->gameOver);
    platform::Camera* cam = platform::Camera::Main(s);
    for (platform::LookAtIK* ik : crowd->fullBodyIKs)
        EXPECT_EQ(ik->target.Get(), &cam->GetTransform());
    EXPECT_TRUE(girls->ponponGirls->ActiveSelf());
    for (platform::Animator* a : crowd->animators) EXPECT_TRUE(a->GetBool(Config::animatorGoal));

    platform::Button* back = nullptr;
    for (float t = 0.f; t < 20.f && !back; t += 1.f / 60.f) {
        engine.Tick(1.f / 60.f);
        // The end screen takes time to appear, so its button is looked for after each frame, by
        // the action it triggers.
        for (platform::Button* b : s.FindAll<platform::Button>())
            if (b->onClick == "LoadPractice") back = b;
    }
    ASSERT_NE(back, nullptr) << "no end-of-match screen";
    back->Click();
    // Checked before another frame runs, while the Level's objects are still there. Beyond the
    // scene change the old pointers are not used again; the components are looked up afresh.
    EXPECT_FALSE(girls->ponponGirls->ActiveSelf()) << "still out as the scene changes";
    // The engine keeps one scene object, so s stays usable and only its name changes.
    for (float t = 0.f; t < 5.f && s.Name() != "Practice"; t += 1.f / 60.f) engine.Tick(1.f / 60.f);
    ASSERT_EQ(s.Name(), "Practice");
    Run(engine, 2.f);
    // The practice scene may hold these components or not; whatever is found must not show.
    // Activity is read through the hierarchy, since a holder may be on itself under a parent that
    // is off.
    for (auto* a : s.FindAll<Audiences>(true))
        EXPECT_FALSE(a->audiencesHolder->IsActiveInHierarchy());
    for (auto* g : s.FindAll<PonponGirls>(true))
        EXPECT_FALSE(g->ponponGirls->IsActiveInHierarchy());
    for (auto* c : s.FindAll<EndGameParticles>(true))
        EXPECT_FALSE(c->particlesHolder && c->particlesHolder->IsActiveInHierarchy());
    for (auto* t : s.FindAll<AudienceOnOffBtn>(true))
        EXPECT_FALSE(t->Object().IsActiveInHierarchy()) << "crowd switch shown with no crowd";
}

}  // namespace
}  // namespace hr
