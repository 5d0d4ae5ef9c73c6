/*
 * Plays small made-up missions through the practice controller, raising game events on the bus and
 * reading the bubble, the settings and the count of bus handlers. A mission is a list of
 * sub-missions, each waiting for one kind of event a number of times; a success blinks the bubble
 * off, shows a feedback or done text, then brings back the count or moves on. Tests enter either
 * through the practice screen, which waits 2 s first, or through ShowMission, which starts at
 * once. Handler counts are compared with a baseline taken before any mission runs, so a
 * subscription left behind shows up as a difference.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flow/PracticeMissionController.h"
#include "foundation/Config.h"
#include "foundation/Sfx.h"
#include "platform/core/Random.h"
#include "ui/UiScene.h"

namespace hr::test {
namespace {

using E = MisionEventEnum;

// Durations are in seconds and set the timing the tests rely on: with 1 s texts, the next words
// are up 1.6 s after a success.
std::shared_ptr<const TextsObj> Texts(std::vector<std::string> lines, float duration) {
    return std::make_shared<const TextsObj>(TextsObj{std::move(lines), duration});
}

// The fields are filled by position, and the line may be left out where a test does not read it.
struct SubSpec {
    E event;
    int repeatCount;
    bool disableDunking;
    std::string line = "Score";
};

// Each sub-mission gets the same "Nice!" and "Done!" texts, so a test can tell from the first line
// whether a success was one of several or the last.
std::shared_ptr<const MissionObj> MakeMission(const std::vector<SubSpec>& subs,
                                              std::string completed = "Mission done") {
    auto m = std::make_shared<MissionObj>();
    for (const SubSpec& s : subs) {
        auto o = std::make_shared<SubMissionObj>();
        o->subMission.missionTexts = {s.line, "second line"};
        o->subMission.repeatCount = s.repeatCount;
        o->subMission.feedbackTextObj = Texts({"Nice!"}, 1.f);
        o->subMission.missionDoneTextObj = Texts({"Done!"}, 1.f);
        o->subMission.disableDunking = s.disableDunking;
        o->subMission._event.eventEnum = s.event;
        m->mission.subMissionObjs.push_back(o);
    }
    m->mission.missionCompletedTextObj = Texts({completed, "never shown"}, 2.f);
    return m;
}

// One of the seven events, as the game raises it.
void Raise(E e) {
    auto& b = bus();
    platform::Vec3 at(0.f);
    switch (e) {
        case E::grabBall:
            b.OnGrabBall.Raise(true);
            break;
        case E::shoot:
            b.OnBallShootTrail.Raise();
            break;
        case E::score:
            // Two points, but OnPts2 is not raised with it: each case fires a single event, so a
            // test can tell which one was heard.
            b.OnGoal.Raise(2, at, true);
            break;
        case E::pts2:
            b.OnPts2.Raise(true);
            break;
        case E::pts3:
            b.OnPts3.Raise(true);
            break;
        case E::pts5:
            b.OnPts5.Raise(true);
            break;
        case E::slamDunk:
            b.OnDunk.Raise(at, true);
            break;
    }
}

// Handlers of the seven events the missions count, whoever holds them.
size_t CountingHandlers() {
    auto& b = bus();
    return b.OnGrabBall.Count() + b.OnBallShootTrail.Count() + b.OnGoal.Count() + b.OnPts2.Count() +
           b.OnPts3.Count() + b.OnPts5.Count() + b.OnDunk.Count();
}

// The shipped interface with the mission controller fed small missions made here.
class Missions : public UiScene {
protected:
    // Replaces the shipped missions before any screen opens.
    Missions() {
        missions = root->FindInChildren<PracticeMissionController>(true);
        tutorial = MakeMission({{E::grabBall, 1, true, "Tutorial"}}, "Tutorial done");
        missions->tutorialMission = tutorial;
        // The last random mission is never drawn, so with two of them the choice is bound to be
        // "Random A" and tests can name it.
        missions->randomMissions = {MakeMission({{E::shoot, 1, true, "Random A"}}),
                                    MakeMission({{E::shoot, 1, true, "Random B"}})};
        // Other parts of the interface may listen to the same events; what they hold is counted
        // here and allowed for later.
        baseline = CountingHandlers();
    }
    // A label that is switched off keeps its old text, so it reads as "<hidden>" and cannot pass
    // for words on show. An index beyond the labels is not checked.
    std::string Line(int i) {
        platform::Text* t = missions->missiontextsUI[static_cast<size_t>(i)];
        return t->Object().IsActiveInHierarchy() ? t->text : std::string("<hidden>");
    }
    bool BubbleShown() { return missions->missionSpeechBubble->IsActiveInHierarchy(); }
    bool LetsMatchShown() { return Shown("LetsMatch/Panel"); }

    PracticeMissionController* missions = nullptr;
    std::shared_ptr<const MissionObj> tutorial;
    size_t baseline = 0;
};

TEST_F(Missions, TheTutorialRunsUntilItHasBeenCompletedOnce) {
    struct Case {
        bool tutDoneBefore;
        std::string firstLine;
    } cases[] = {{false, "Tutorial"}, {true, "Random A"}};
    // The order matters: the first round must find the setting absent, and completing the tutorial
    // then stores it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutDoneBefore);
        if (c.tutDoneBefore) Settings().SetInt(Config::PP_tutorialDone, 1);
        ASSERT_EQ(Settings().HasKey(Config::PP_tutorialDone), c.tutDoneBefore);
        ui->PracticeUI();
        Seconds(1.9f);
        EXPECT_FALSE(BubbleShown()) << "the mission waits 2 s after the screen opens";
        Seconds(0.2f);
        ASSERT_TRUE(BubbleShown());
        EXPECT_EQ(Line(0), c.firstLine);
        EXPECT_EQ(Line(1), "second line");
        // The tutorial waits for a grab and "Random A" for a shot.
        Raise(c.tutDoneBefore ? E::shoot : E::grabBall);
        // From the event: the bubble is back with "Done!" by 0.6 s, the completion text has taken
        // over by 1.6 s, and its 2 s are over by 3.7 s, when the menu is open.
        Seconds(0.6f);
        EXPECT_EQ(Line(0), "Done!");
        Seconds(1.f);
        EXPECT_EQ(Line(0), c.tutDoneBefore ? "Mission done" : "Tutorial done");
        // Stored while the completion text is still showing, so leaving before the menu opens does
        // not lose it.
        EXPECT_EQ(Settings().GetInt(Config::PP_tutorialDone, 0), 1);
        EXPECT_FALSE(LetsMatchShown());
        Seconds(2.1f);
        EXPECT_FALSE(BubbleShown());
        EXPECT_TRUE(LetsMatchShown()) << "every completion ends in the let's-match menu";
        EXPECT_EQ(CountingHandlers(), baseline);
    }
}

TEST_F(Missions, TheFirstLineCountsOnlyWhenMoreThanOneSuccessIsNeeded) {
    struct Case {
        int repeatCount;
        std::vector<std::string> afterEachSuccess;  // the first line 2 s after each event
    } cases[] = {
        {1, {"Done!"}},
        {3, {"Score - 1/3", "Score - 2/3", "Done!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeatCount);
        // The second sub-mission keeps the mission going after the last success, so "Done!" is
        // followed by "Next" and not by the completion text.
        missions->tutorialMission =
            MakeMission({{E::score, c.repeatCount, true}, {E::grabBall, 1, true, "Next"}});
        missions->ShowMission();
        // Read without advancing a frame: ShowMission fills the bubble itself. The count is added
        // from two successes up, so 1 gives "Score" and 3 gives "Score - 0/3".
        EXPECT_EQ(Line(0), c.repeatCount == 1 ? "Score" : "Score - 0/3");
        for (size_t i = 0; i < c.afterEachSuccess.size(); ++i) {
            SCOPED_TRACE(i);
            Raise(E::score);
            EXPECT_FALSE(BubbleShown()) << "the bubble blinks off at each success";
            Seconds(0.6f);
            // Of three successes, the first two answer "Nice!" and return to "Score - 1/3" and
            // "Score - 2/3"; the third answers "Done!".
            EXPECT_EQ(Line(0), i + 1 < c.afterEachSuccess.size() ? "Nice!" : "Done!");
            if (i + 1 < c.afterEachSuccess.size()) {
                Seconds(1.f);
                EXPECT_EQ(Line(0), c.afterEachSuccess[i]);
            }
        }
        Seconds(1.f);
        EXPECT_EQ(Line(0), "Next");
        EXPECT_EQ(missions->subMissionIndex, 1);
    }
}

TEST_F(Missions, EachSubMissionSetsDunkingItself) {
    // Off, on, off again, so a setting carried over from the sub-mission before would show in
    // either direction.
    missions->tutorialMission =
        MakeMission({{E::grabBall, 1, true}, {E::grabBall, 1, false}, {E::grabBall, 1, true}});
    // Drops what was journalled while the scene was set up, leaving one entry for each
    // sub-mission.
    journal.dunking.clear();
    missions->ShowMission();
    // The first state is read before any event, the other two once the next sub-mission has begun.
    std::vector<bool> bar{ui->slamDunkBar->ActiveSelf()};
    for (int i = 0; i < 2; ++i) {
        Raise(E::grabBall);
        Seconds(1.6f);
        bar.push_back(ui->slamDunkBar->ActiveSelf());
    }
    // The journal holds whether dunking is allowed, the opposite of disableDunking; the slam dunk
    // bar is shown or hidden with it.
    EXPECT_EQ(journal.dunking, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(bar, (std::vector<bool>{false, true, false}));
}

TEST_F(Missions, OnlyTheRunningSubMissionsEventIsHeard) {
    for (E running : {E::grabBall, E::shoot, E::score, E::pts2, E::pts3, E::pts5, E::slamDunk}) {
        SCOPED_TRACE(static_cast<int>(running));
        // Two repeats keep the handler in place after the first success, and the sub-mission after
        // it keeps the second success from ending the mission.
        missions->tutorialMission = MakeMission({{running, 2, true}, {E::grabBall, 1, true}});
        missions->ShowMission();
        // A zone's mission also hears every basket, to say why one from elsewhere did not count.
        bool zone = running == E::pts2 || running == E::pts3 || running == E::pts5;
        EXPECT_EQ(CountingHandlers(), baseline + (zone ? 2 : 1));
        // For a zone's mission this includes OnGoal, which it does hear, and the count must still
        // stay at 0.
        for (E other : {E::grabBall, E::shoot, E::score, E::pts2, E::pts3, E::pts5, E::slamDunk})
            if (other != running) Raise(other);
        EXPECT_EQ(missions->subMissionRepeat, 0);
        Raise(running);
        EXPECT_EQ(missions->subMissionRepeat, 1);
        Raise(running);  // done: unsubscribed at once
        EXPECT_EQ(CountingHandlers(), baseline);
        // The finished sub-mission has let go and the next has not subscribed yet, so this one
        // falls on nobody. It matters most for grabBall, which the next one also waits for.
        Raise(running);
        EXPECT_EQ(missions->subMissionRepeat, 0);
        // By now the second sub-mission has its own handler, so the next ShowMission must release
        // it for the count at the top of the loop to hold.
        Seconds(2.f);
    }
    // Leaving the court takes the handler with it, even mid-mission.
    missions->tutorialMission = MakeMission({{E::pts3, 2, true}});
    missions->ShowMission();
    // Checked with no frame in between, so the release has to happen in the deactivation itself.
    missions->Object().SetActive(false);
    EXPECT_EQ(CountingHandlers(), baseline);
}

TEST_F(Missions, ANewMissionStartsAtItsFirstSubMission) {
    missions->tutorialMission =
        MakeMission({{E::grabBall, 1, true, "One"}, {E::grabBall, 1, true, "Two"}});
    missions->ShowMission();
    Raise(E::grabBall);
    // Passes the blink and the 1 s "Done!" text, which brings up the second sub-mission.
    Seconds(1.6f);
    ASSERT_EQ(Line(0), "Two");
    ASSERT_EQ(missions->subMissionIndex, 1);
    // Keep practising from half way: the next mission begins again, and the old one's
    // routines do not carry on into it.
    missions->ShowMission();
    EXPECT_EQ(missions->subMissionIndex, 0);
    EXPECT_EQ(Line(0), "One");
    // Longer than the 1.6 s an earlier success takes to play out, so a routine still running would
    // have changed the line.
    Seconds(3.f);
    EXPECT_EQ(Line(0), "One");
}

TEST_F(Missions, NothingStartsBehindTheMenuOpenedBeforeTheMissionIsDue) {
    ui->PracticeUI();
    Seconds(1.f);
    // Opened 1 s into the 2 s wait. The 2 s that follow run past the moment the mission was due,
    // so a start that was not cancelled would be seen.
    ui->PracticeLetsMatchUI();
    Seconds(2.f);
    EXPECT_FALSE(BubbleShown());
    EXPECT_EQ(CountingHandlers(), baseline);
    EXPECT_EQ(missions->CurrentSubMission(), nullptr);
    ui->KeepPracticingBtnClicked();
    // Going back to practice begins a new full wait of 2 s rather than the remainder of the old
    // one.
    Seconds(2.1f);
    EXPECT_EQ(Line(0), "Tutorial");
}

TEST(MissionDraws, TheLastEntryIsNeverDrawnUnlessItIsTheOnlyOne) {
    // A fixed seed makes the draws the same on each run.
    platform::Random::Seed(4);
    struct Case {
        int count;
        std::set<int> drawn;
    } cases[] = {{1, {0}}, {2, {0}}, {3, {0, 1}}, {7, {0, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::set<int> got;
        // 400 draws over at most six values make a missed one practically impossible. Comparing
        // whole sets then checks both sides: with 7 entries, 0 to 5 all turn up and 6 does not.
        for (int i = 0; i < 400; ++i) got.insert(DrawAllButLast(c.count));
        EXPECT_EQ(got, c.drawn);
    }
}

TEST_F(Missions, TheLastRandomMissionIsNeverChosen) {
    Settings().SetInt(Config::PP_tutorialDone, 1);
    missions->randomMissions = {MakeMission({{E::shoot, 1, true, "A"}}),
                                MakeMission({{E::shoot, 1, true, "B"}}),
                                MakeMission({{E::shoot, 1, true, "Last"}})};
    std::map<std::string, int> chosen;
    // Each call starts over with a new draw and the line is set at once, so no time needs to pass
    // between them.
    for (int i = 0; i < 200; ++i) {
        missions->ShowMission();
        ++chosen[Line(0)];
    }
    // Uses count because indexing the map would add the missing key.
    EXPECT_EQ(chosen.count("Last"), 0u);
    EXPECT_GT(chosen["A"], 0);
    EXPECT_GT(chosen["B"], 0);
}

}  // namespace
}  // namespace hr::test

namespace hr::test {
namespace {

TEST_F(Missions, ABasketFromAnotherZoneIsToldWhyItDidNotCount) {
    // Told is whether the basket came from a zone other than the one asked for; the two strings
    // are then the bubble's first and second lines.
    struct Case {
        E asked;
        int scored;
        bool told;
        const char* first;
        const char* second;
    } cases[] = {
        {E::pts3, 5, true, "That one was a 5:", "it counts from the 3 zone"},
        {E::pts3, 2, true, "That one was a 2:", "it counts from the 3 zone"},
        {E::pts5, 3, true, "That one was a 3:", "it counts from the 5 zone"},
        {E::pts3, 3, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scored);
        // With two repeats the count stays on the first line, so the test can see that a wrong
        // basket leaves it at 0/2 and a right one makes it 1/2.
        missions->tutorialMission = MakeMission({{c.asked, 2, true, "Zone"}});
        missions->ShowMission();
        ASSERT_EQ(Line(0), "Zone - 0/2");
        // A basket here is two events, OnGoal with its points and then the one for its zone. Raise
        // would not do, as it fires one event and fixes the points at 2.
        bus().OnGoal.Raise(c.scored, platform::Vec3(0.f), true);
        if (c.scored == 2) bus().OnPts2.Raise(true);
        if (c.scored == 3) bus().OnPts3.Raise(true);
        if (c.scored == 5) bus().OnPts5.Raise(true);
        Seconds(0.1f);
        if (c.told) {
            EXPECT_EQ(Line(0), c.first);
            EXPECT_EQ(Line(1), c.second);
            // The explanation gives way about 2 s after the basket.
            Seconds(2.1f);
            EXPECT_EQ(Line(0), "Zone - 0/2") << "the mission's words come back, its count kept";
        } else {
            // In the right zone this outlasts the blink and the 1 s "Nice!", after which the
            // mission's line returns with its new count.
            Seconds(2.1f);
            EXPECT_EQ(Line(0), "Zone - 1/2");
        }
    }
}

}  // namespace
}  // namespace hr::test
