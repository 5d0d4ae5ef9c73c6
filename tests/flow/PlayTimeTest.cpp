/*
 * Steps the match clock through engine ticks and compares what it raises on the event bus with
 * what a match should show and sound like. A journal subscribed before the clock exists records
 * texts, sounds, the warning and the result, each cue with its place among the texts. Tests steer
 * the clock from outside by writing the global timer, scores and flags or the ball's in-air flag,
 * then step until a text or the result turns up. Those globals outlive a test, so the fixture
 * resets the flags it touches. The last test needs no engine and checks the text format alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/BallController.h"
#include "flow/PlayTimeController.h"
#include "flow/PlayoffsScriptable.h"
#include "foundation/Config.h"
#include "support/BusFixture.h"

namespace hr {
namespace {

// What the clock said, in order; sounds are recorded with how many texts came before them.
struct ClockJournal {
    std::vector<std::string> texts;
    struct Cue {
        int id;
        float delay;
        // Equals the index of the text that follows the cue: a sound with 170 here came just
        // before texts[170].
        size_t afterTexts;
    };
    std::vector<Cue> sounds;
    std::vector<size_t> aboutOver;
    std::vector<std::pair<bool, bool>> gameOvers;
    // Taken when the result arrives, so the test can tell the end sounds raised before it from
    // later ones.
    size_t soundsAtGameOver = 0;

    void Text(std::string t, float) { texts.push_back(std::move(t)); }
    void Sound(int id, float delay) { sounds.push_back({id, delay, texts.size()}); }
    void AboutOver() { aboutOver.push_back(texts.size()); }
    void GameOver(bool win, bool draw) {
        gameOvers.push_back({win, draw});
        soundsAtGameOver = sounds.size();
    }
    int Count(int id) const {
        int n = 0;
        for (const Cue& c : sounds) n += c.id == id;
        return n;
    }
};

class Clock : public test::BusFixture {
protected:
    Clock() {
        GlobalVariables::playOffMatch = false;
        auto& e = bus();
        e.OnSetPlayTime.Subscribe(&journal, &ClockJournal::Text);
        e.OnPlaySFX.Subscribe(&journal, &ClockJournal::Sound);
        e.OnTimeAboutOver.Subscribe(&journal, &ClockJournal::AboutOver);
        e.OnGameOver.Subscribe(&journal, &ClockJournal::GameOver);
        // The ball has to exist before the global pointer to it is read on the next line.
        engine.GetScene().CreateObject("Ball").AddComponent<BallController>();
        ball = GlobalVariables::ballController.Get();
        engine.GetScene().CreateObject("Clock").AddComponent<PlayTimeController>();
        Step();
        EXPECT_TRUE(GlobalVariables::timeOut);  // until the ball is first put in play
        // Cleared by hand, since no test here puts the ball in play; with it set the display would
        // hold.
        GlobalVariables::timeOut = false;
    }
    ~Clock() override {
        GlobalVariables::playOffMatch = false;
        GlobalVariables::gameOver = false;
        GlobalVariables::timeOut = false;
    }
    // Two steps make a tenth of a second and twenty a second, fine enough for every tenth to be
    // shown. Step counts below convert the same way: 100 steps are 5 s.
    void Step() { engine.Tick(0.05f); }
    // Steps until the clock has shown `text`, at most limit steps.
    bool RunUntilShown(const std::string& text, int limit = 10000) {
        // Looks before it steps, so a text already on show costs no time. Only the latest text is
        // compared, so one replaced within the same step would go unseen.
        for (int i = 0; i < limit; ++i) {
            if (!journal.texts.empty() && journal.texts.back() == text) return true;
            Step();
        }
        return false;
    }
    bool RunUntilOver(int limit = 10000) {
        // The default limit is 500 s of game time, well beyond the 180 s of a match, so a clock
        // that never ends fails the test and does not hang it.
        for (int i = 0; i < limit && journal.gameOvers.empty(); ++i) Step();
        return !journal.gameOvers.empty();
    }

    ClockJournal journal;
    BallController* ball = nullptr;
};

TEST_F(Clock, UninterruptedMatchCountsSecondsThenTenthsThenTimeOver) {
    ASSERT_TRUE(RunUntilOver());
    std::vector<std::string> expected;
    // Whole seconds run from 180 down to 11, which makes 170 texts, and the tenths from 10.0 to
    // 0.1 add another 100. So "10.0" has index 170, "3.1" has 239 and "1.1" has 259. An
    // undisturbed match goes from "0.1" straight to "Time Over", with no "0.0" between.
    for (int t = 180; t > 10; --t) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d : %02d", t / 60, t % 60);
        expected.push_back(buf);
    }
    for (int tenths = 100; tenths >= 1; --tenths)
        expected.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    expected.push_back("Time Over");
    EXPECT_EQ(journal.texts, expected);

    // Each cue once, at its step: 10 s before "10.0", the warning before "3.1", 43 before "1.1".
    auto at = [&](const char* text) {
        for (size_t i = 0; i < expected.size(); ++i)
            if (expected[i] == text) return i;
        // A text that is not in the list gives an index past the end, which no correctly placed
        // cue can match.
        return expected.size();
    };
    ASSERT_EQ(journal.Count(40), 1);
    ASSERT_EQ(journal.Count(43), 1);
    ASSERT_EQ(journal.aboutOver.size(), 1u);
    for (const auto& c : journal.sounds) {
        if (c.id == 40) {
            EXPECT_EQ(c.afterTexts, at("10.0"));
        } else if (c.id == 43) {
            EXPECT_EQ(c.afterTexts, at("1.1"));
        }
    }
    EXPECT_EQ(journal.aboutOver[0], at("3.1"));
    // The stomp rhythm runs from the ten-second mark until the whistle.
    EXPECT_GE(journal.Count(42), 7);
    EXPECT_EQ(journal.Count(42), journal.Count(41));

    // A level match is a draw, and the end sounds come first.
    EXPECT_EQ(journal.gameOvers, (std::vector<std::pair<bool, bool>>{{false, true}}));
    // Guards the subtraction below: with fewer than four sounds the unsigned result would wrap to
    // a huge index.
    ASSERT_GE(journal.soundsAtGameOver, 4u);
    std::vector<std::pair<int, float>> last;
    for (size_t i = journal.soundsAtGameOver - 4; i < journal.soundsAtGameOver; ++i)
        last.push_back({journal.sounds[i].id, journal.sounds[i].delay});
    EXPECT_EQ(last,
              (std::vector<std::pair<int, float>>{{44, 0.f}, {7, 0.f}, {45, 0.5f}, {46, 1.f}}));
    EXPECT_TRUE(GlobalVariables::gameOver);
    EXPECT_EQ(GlobalVariables::timer, 0.f);
    // Another 5 s after the whistle must not raise the result a second time.
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_EQ(journal.gameOvers.size(), 1u);
}

TEST_F(Clock, TimeOutHoldsTheDisplayAndCuesStayOnce) {
    ASSERT_TRUE(RunUntilShown("02 : 50"));
    GlobalVariables::timeOut = true;
    size_t from = journal.texts.size();
    for (int i = 0; i < 100; ++i) Step();  // 5 s
    // The held clock goes on sending its text about once a second, so 5 s must bring at least four
    // repeats.
    ASSERT_GE(journal.texts.size(), from + 4);
    for (size_t i = from; i < journal.texts.size(); ++i) EXPECT_EQ(journal.texts[i], "02 : 50");
    GlobalVariables::timeOut = false;
    // 30 steps are 1.5 s, so the clock must resume from where it was held and not catch up on the
    // 5 s of the pause.
    ASSERT_TRUE(RunUntilShown("02 : 49", 30));

    // A pause at exactly ten seconds does not repeat the ten-second cue.
    GlobalVariables::timer = 11.f;
    ASSERT_TRUE(RunUntilShown("10.0", 40));
    GlobalVariables::timeOut = true;
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(journal.Count(40), 1);
}

TEST_F(Clock, BallInTheAirDelaysTheEndAndItsGoalCounts) {
    GlobalVariables::timer = 0.5f;
    ball->ballInAir = true;
    // The timer runs out after about ten steps and the text says so, but the result waits for the
    // ball. The 60 steps that follow are 3 s of waiting.
    ASSERT_TRUE(RunUntilShown("Time Over", 100));
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_TRUE(journal.gameOvers.empty());
    // The match was level until now, so these points alone turn a draw into a win.
    GlobalVariables::playerStats.score += 2;  // the shot goes in
    ball->ballInAir = false;
    ASSERT_TRUE(RunUntilOver(20));
    EXPECT_EQ(journal.gameOvers[0], std::make_pair(true, false));
}

TEST_F(Clock, LevelPlayoffHoldsAtATenthUntilSomeoneLeads) {
    GlobalVariables::playOffMatch = true;
    GlobalVariables::timer = 1.f;
    ASSERT_TRUE(RunUntilShown("0.1", 100));
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_EQ(journal.texts.back(), "0.1");
    EXPECT_FALSE(GlobalVariables::gameOver);
    GlobalVariables::npcStats.score = 3;
    ASSERT_TRUE(RunUntilOver());
    ASSERT_GE(journal.texts.size(), 3u);
    // After a hold the clock passes through "0.0" before it ends, unlike in an undisturbed match.
    EXPECT_EQ(journal.texts[journal.texts.size() - 2], "0.0");
    EXPECT_EQ(journal.texts.back(), "Time Over");
    EXPECT_EQ(journal.gameOvers[0], std::make_pair(false, false));
}

TEST_F(Clock, PlayoffLevelledAfterTheWhistleGoesToThePlayer) {
    GlobalVariables::playOffMatch = true;
    // The player's lead keeps the clock from holding at "0.1", so the whistle comes with the ball
    // still in the air.
    GlobalVariables::playerStats.score = 2;
    GlobalVariables::timer = 0.5f;
    ball->ballInAir = true;
    ASSERT_TRUE(RunUntilShown("Time Over", 100));
    GlobalVariables::npcStats.score = 2;  // the last shot levels it
    ball->ballInAir = false;
    ASSERT_TRUE(RunUntilOver(40));
    // A level score here is a win for the player, where an ordinary match would report a draw.
    EXPECT_EQ(journal.gameOvers[0], std::make_pair(true, false));
}

// The clock and the bracket agree on a playoff levelled after the whistle: the player goes on.
TEST_F(Clock, PlayoffLevelledAfterTheWhistleTakesThePlayerToTheFinal) {
    GlobalVariables::playOffMatch = true;
    GlobalVariables::playerStats.score = 2;
    GlobalVariables::timer = 0.5f;
    ball->ballInAir = true;
    ASSERT_TRUE(RunUntilShown("Time Over", 100));
    GlobalVariables::npcStats.score = 2;
    ball->ballInAir = false;
    ASSERT_TRUE(RunUntilOver(40));
    PlayoffsScriptable bracket;
    // The player has look 0 among six. Entering 2 : 2 must move the round from 0 to 1 and put look
    // 0 into slot 4, where the first semi-final's winner goes.
    CreateBracket(bracket, 0, 6);
    int rival = NextOpponent(bracket);
    EnterMatch(bracket, GlobalVariables::playerStats.score, GlobalVariables::npcStats.score, rival);
    EXPECT_TRUE(journal.gameOvers[0].first);
    EXPECT_EQ(bracket.ind, 1);
    EXPECT_EQ(bracket.playoffsTables[4].characterInd, 0);
}

// Pins the borders between formats. Above 10 the seconds are cut, so 10.5 reads "00 : 10"; from
// 10.0 down tenths are shown and rounded, so 0.0999981 reads "0.1". Exactly zero is still "0.0",
// and only a value below zero reads "Time Over".
TEST(ClockText, Formats) {
    struct Case {
        float timer;
        const char* text;
    } cases[] = {
        {180.f, "03 : 00"}, {65.f, "01 : 05"},   {10.5f, "00 : 10"}, {10.f, "10.0"},
        {9.9f, "9.9"},      {0.0999981f, "0.1"}, {0.f, "0.0"},       {-0.0000019f, "Time Over"}};
    for (const Case& c : cases) EXPECT_EQ(PlayTimeController::FormatTime(c.timer), c.text);
}

}  // namespace
}  // namespace hr
