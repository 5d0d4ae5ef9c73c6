/*
 * Checks how a crowd of spectators is created, set up, animated and culled, using real frames of
 * the engine. Each crowd test builds its places through the fixture, calls Setup by hand, raises
 * events on the bus and then reads animators, look-at targets and the active flags of the places.
 * An opponent and the stored crowd setting have to be in place before Setup, because they decide
 * whether the crowd shows. The last test needs no crowd: it parses a faulty template and reads the
 * error text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "presentation/crowd/CrowdScene.h"

namespace hr {
namespace {

using test::CrowdScene;
using test::Seat;

TEST_F(CrowdScene, CreationTakesTheSeatFlagsOverAndHidesTheCrowd) {
    Audiences& a = BuildCrowd(Row(3));
    ASSERT_EQ(a.sittings.size(), 3u);
    // Row seats the even indices, so three places give true, false, true.
    EXPECT_EQ(a.sittings, (std::vector<bool>{true, false, true}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(a.animators[i], nullptr);
        EXPECT_NE(a.fullBodyIKs[i], nullptr);
    }
    EXPECT_FALSE(a.audiencesHolder->ActiveSelf());
    // The seat-flag components are looked for only after a frame has run; by then the flags live
    // on in sittings alone, and both the handle and the model come up empty.
    Tick();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.audiences[i].Get(), nullptr) << "seat flag " << i << " kept";
        EXPECT_EQ(Place(i).GetTransform().Child(0).Object().Get<AudienceCH>(), nullptr);
    }
}

// Only a match with the crowd setting at 1 shows the crowd; otherwise nothing is culled either.
TEST_F(CrowdScene, ShowsOnlyInAMatchWithTheSettingOn) {
    struct Case {
        bool opponent;
        int stored;  // -1: absent
        bool shown;
    } cases[] = {
        {true, 1, true}, {true, 0, false}, {true, 2, false}, {true, -1, false}, {false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opponent " << c.opponent << ", stored " << c.stored);
        // A negative value removes the key, which tests a missing setting apart from a stored 0.
        // Both must leave the crowd hidden.
        if (c.stored < 0)
            Settings().DeleteKey(Config::PP_Audience);
        else
            Settings().SetInt(Config::PP_Audience, c.stored);
        if (c.opponent) WithOpponent();
        std::vector<Seat> seats = Row(2);
        // The third place lies 40 units to the right of the view's middle. With the crowd hidden
        // its own flag must stay on, which shows that culling did not run at all, since a hidden
        // holder alone would not reveal that.
        seats.push_back({AtViewport(0.5f, 0.5f) + camera->GetTransform().Right() * 40.f, false});
        Audiences& a = BuildCrowd(seats);
        a.Setup();
        Tick(3);
        EXPECT_EQ(a.audiencesHolder->ActiveSelf(), c.shown);
        EXPECT_TRUE(Place(0).ActiveSelf());
        EXPECT_EQ(Place(2).ActiveSelf(), !c.shown) << "the place out of view";
        engine.GetScene().Destroy(a.Object());
        // The last case has no opponent, so the manager set by an earlier round must not carry
        // over into it.
        GlobalVariables::npcManager = nullptr;
        Tick();
    }
}

TEST_F(CrowdScene, SetupTurnsHeadsToTheBallAndSeatsEveryone) {
    WithOpponent();
    Settings().SetInt(Config::PP_Audience, 1);
    Audiences& a = BuildCrowd(Row(12));
    a.Setup();
    platform::Transform* ball = &GlobalVariables::ballController->GetTransform();
    std::set<float> draws;
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.fullBodyIKs[i]->target.Get(), ball);
        EXPECT_FLOAT_EQ(a.fullBodyIKs[i]->weight, Config::audienceLookAtWeight);
        EXPECT_EQ(AnimatorOf(i).GetBool(Config::animatorSitting), i % 2 == 0);
        EXPECT_FALSE(Cheering(i));
        float id = AnimID(i);
        // The animator parameter is a float but has to hold a whole number from 0 to 5, since the
        // state name below is built from it: a seated spectator with 3 plays SitIdle3.
        EXPECT_EQ(id, std::floor(id));
        EXPECT_GE(id, 0.f);
        EXPECT_LE(id, 5.f);
        draws.insert(id);
    }
    EXPECT_GT(draws.size(), 1u) << "one draw for the whole crowd";
    // The shipped controller plays the pose that was drawn, seated or standing.
    Seconds(1.f);
    for (size_t i = 0; i < 12; ++i) {
        std::string want = std::string(i % 2 == 0 ? "SitIdle" : "Idle") +
                           std::to_string(static_cast<int>(AnimID(i)));
        EXPECT_EQ(AnimatorOf(i).CurrentStateName(), want) << i;
    }
    bus().OnAudienceHappy.Raise();
    // One second is enough to enter the cheer state, yet less than the two seconds before which
    // nobody may fall back to idle. Cheers use the smaller range 0 to 3.
    Seconds(1.f);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_LE(AnimID(i), 3.f);
        std::string want = std::string(i % 2 == 0 ? "SitCheer" : "Cheer") +
                           std::to_string(static_cast<int>(AnimID(i)));
        EXPECT_EQ(AnimatorOf(i).CurrentStateName(), want) << i;
    }
}

// Whatever the first delay drew, a second cheer starts the wait again from its own time.
TEST_F(CrowdScene, BackToIdleTwoToFiveSecondsAfterTheLastCheer) {
    WithOpponent();
    Settings().SetInt(Config::PP_Audience, 1);
    Audiences& a = BuildCrowd(Row(2));
    a.Setup();
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        bus().OnAudienceHappy.Raise();
        EXPECT_TRUE(Cheering(0));
        // 1.9 seconds is 38 frames of 0.05, just short of the shortest wait. If the first cheer's
        // pending call survived the second cheer, it could fire from about 0.1 seconds later and
        // calm would drop below 2. Eight rounds give different draws a chance to show that.
        Seconds(1.9f);
        ASSERT_TRUE(Cheering(0)) << "idle before two seconds";
        bus().OnAudienceHappy.Raise();
        // The six-second limit keeps a crowd that never calms down from hanging the test. The
        // upper bound below allows one extra frame, because the change is seen only after a whole
        // tick.
        const double last = engine.GetTime().GameTimeExact();
        while (Cheering(0) && engine.GetTime().GameTimeExact() - last < 6.0) Tick();
        const double calm = engine.GetTime().GameTimeExact() - last;
        EXPECT_GE(calm, 2.0 - 1e-6);
        EXPECT_LE(calm, 5.0 + kFrame + 1e-6);
        EXPECT_FALSE(Cheering(0));
        EXPECT_FALSE(Cheering(1));
        EXPECT_FALSE(a.IsCallPending("Idle"));
    }
}

TEST_F(CrowdScene, AtTheFinalWhistleEveryoneWatchesTheCameraAndCheersForGood) {
    WithOpponent();
    Settings().SetInt(Config::PP_Audience, 1);
    Audiences& a = BuildCrowd(Row(3));
    a.Setup();
    bus().OnGameOver.Raise(true, false);
    EXPECT_TRUE(a.gameOver);
    for (platform::LookAtIK* ik : a.fullBodyIKs)
        EXPECT_EQ(ik->target.Get(), &camera->GetTransform());
    std::set<float> draws;
    // Twenty seconds is 400 frames, four times the longest wait. Idle stays pending in each of
    // them while the cheer flag holds, so the call that fires has to renew itself instead of
    // ending the cheer.
    for (int frame = 0; frame < 20.f / kFrame; ++frame) {
        for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(Cheering(i)) << "frame " << frame;
        ASSERT_TRUE(a.IsCallPending("Idle"));
        draws.insert(AnimID(0));
        Tick();
    }
    EXPECT_GT(draws.size(), 1u) << "no new cheer drawn";
}

TEST_F(CrowdScene, PlacesNearTheViewEdgeShowAndTheRestHide) {
    WithOpponent();
    Settings().SetInt(Config::PP_Audience, 1);
    struct Case {
        float x, y;
        bool shown;
    } cases[] = {
        {0.5f, 0.5f, true},   {1.09f, 0.5f, true},  {1.1f, 0.5f, false}, {1.2f, 0.5f, false},
        {-0.09f, 0.5f, true}, {-0.1f, 0.5f, false}, {0.5f, 1.05f, true}, {0.5f, 1.1f, false},
        {0.5f, -0.1f, false}, {0.5f, -0.05f, true},
    };
    std::vector<Seat> seats;
    for (const Case& c : cases) seats.push_back({AtViewport(c.x, c.y), true});
    // These two places test the border value itself: at exactly 1.1 a place is hidden, while 1.09
    // still shows. If rounding had moved the point outward, the hidden result would say nothing
    // about the border.
    EXPECT_EQ(camera->WorldToViewportPoint(seats[2].at).x, 1.1f) << "not exactly on the edge";
    EXPECT_EQ(camera->WorldToViewportPoint(seats[7].at).y, 1.1f) << "not exactly on the edge";
    Audiences& a = BuildCrowd(seats);
    a.Setup();
    Tick();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Place(i).ActiveSelf(), cases[i].shown) << cases[i].x << ", " << cases[i].y;
    // A place back in view takes its seat flag again.
    AnimatorOf(0).SetBool(Config::animatorSitting, false);
    Tick();
    EXPECT_TRUE(AnimatorOf(0).GetBool(Config::animatorSitting));
    // Looking to the side hides all of them; looking back shows the same ones.
    camera->GetTransform().SetRotation(platform::EulerDegrees({0.f, 90.f, 0.f}));
    Tick();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_FALSE(Place(i).ActiveSelf()) << i;
    camera->GetTransform().SetRotation(platform::IdentityQuat());
    Tick();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Place(i).ActiveSelf(), cases[i].shown);
    EXPECT_TRUE(a.audiencesHolder->ActiveSelf());
}

TEST_F(CrowdScene, WithNothingDrawnTheCrowdNeitherMovesNorIsCulled) {
    WithOpponent();
    Settings().SetInt(Config::PP_Audience, 1);
    // The second place sits at x 3, far outside the view, so it would be culled at once if drawing
    // were on.
    Audiences& a = BuildCrowd({{AtViewport(0.5f, 0.5f), false}, {AtViewport(3.f, 0.5f), false}});
    a.Setup();
    engine.SetDrawn(false);
    Seconds(1.f);
    EXPECT_TRUE(Place(1).ActiveSelf()) << "culled with nothing drawn";
    EXPECT_EQ(AnimatorOf(0).NormalizedTime(), 0.f);
    engine.SetDrawn(true);
    Seconds(1.f);
    EXPECT_FALSE(Place(1).ActiveSelf());
    EXPECT_GT(AnimatorOf(0).NormalizedTime(), 0.f);
}

TEST(CrowdAssets, ABadSeatFlagNamesTheField) {
    RegisterGameTypes();
    // The exception is caught by hand because its text matters: it must name both the file and the
    // field, so that a bad asset can be found.
    try {
        platform::Template::Parse(
            R"({"name": "P", "children": [{"name": "Model", "components": [
                {"type": "AudienceCH", "sitting": "yes"}]}]})",
            "Bad.json", "Bad");
        FAIL() << "a text seat flag loaded";
    } catch (const platform::AssetError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("sitting"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace hr
