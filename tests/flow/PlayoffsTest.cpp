/*
 * Checks the playoff run twice, first as bare bracket data and then through the interface that
 * shows it. Slots 0 to 3 hold the semi-finalists, 0 against 1 and 2 against 3; the winners move to
 * slots 4 and 5, and the champion to slot 6. The round index is 0 before the semi-final, 1 before
 * the final and 2 once the run is over. Entering the player's result fills in the matches played
 * alongside by a random draw, so the tests seed the generator or count over many rounds. The
 * screen tests start a run by its button, raise the end-of-match event and read the table back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "flow/PlayOffsController.h"
#include "flow/PlayoffChallenger.h"
#include "flow/PlayoffsScriptable.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "platform/assets/DataAssets.h"
#include "platform/core/Random.h"
#include "ui/UIAvatarController.h"
#include "ui/UiScene.h"

namespace hr::test {
namespace {

using platform::Random;

// A bracket as a run draws it: the player on look 0, then 1, 2, 3.
PlayoffsScriptable Drawn() {
    PlayoffsScriptable b;
    // Slots 4 to 6 keep their default entries, as in a run where no match has been played.
    b.playoffsTables.assign(PlayoffsScriptable::kSlots, {});
    for (int i = 0; i < 4; ++i) b.playoffsTables[static_cast<size_t>(i)].characterInd = i;
    return b;
}

int Look(const PlayoffsScriptable& b, int slot) {
    // The cast takes a negative slot to a huge index and the access has no bounds check, so
    // callers must pass 0 to 6.
    return b.playoffsTables[static_cast<size_t>(slot)].characterInd;
}
int Score(const PlayoffsScriptable& b, int slot) {
    return b.playoffsTables[static_cast<size_t>(slot)].score;
}

// Each row enters one result and gives the state expected after it. A lost semi-final does the
// most: 24 : 30 puts look 1 into slot 4, draws the other semi-final and the final, and takes the
// round from 0 to 2 in one call.
TEST(PlayoffsBracket, EntersTheMatchAndMovesTheRunOn) {
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        int ind, player, npc, npcLook;
        int indAfter;
        int slot4, slot6;  // looks, kNone where the slot is still empty
        bool win;
    } cases[] = {
        {"semi-final won", 0, 30, 24, 1, 1, 0, kNone, false},
        {"semi-final lost ends the run", 0, 24, 30, 1, 2, 1, -2, false},  // -2: either finalist
        {"semi-final level counts as won", 0, 25, 25, 1, 1, 0, kNone, false},
        {"final won", 1, 30, 24, 2, 2, 0, 0, true},
        {"final lost", 1, 24, 30, 2, 2, 0, 2, false},
        {"final level counts as won", 1, 22, 22, 2, 2, 0, 0, true},
        {"after the run only the round moves", 2, 30, 24, 2, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the simulated matches draw the same scores on each run of the test.
        Random::Seed(7);
        PlayoffsScriptable b = Drawn();
        b.ind = c.ind;
        // Later rounds are filled in by hand, with look 0 meeting look 2 in the final, so these
        // rows do not depend on how a semi-final is entered.
        if (c.ind >= 1) {
            b.playoffsTables[4].characterInd = 0;
            b.playoffsTables[5].characterInd = 2;
        }
        if (c.ind >= 2) b.playoffsTables[6].characterInd = 0;
        PlayoffsScriptable before = b;
        bool won = EnterMatch(b, c.player, c.npc, c.npcLook);
        EXPECT_EQ(b.ind, c.indAfter);
        // True is returned for winning the whole run only; a won semi-final still gives false.
        EXPECT_EQ(won, c.win);
        EXPECT_EQ(Look(b, 4), c.slot4);
        if (c.ind == 0) {
            EXPECT_EQ(Score(b, 0), c.player);
            EXPECT_EQ(Score(b, 1), c.npc);
            // Semi-final B is played alongside, never level; its winner waits in slot 5.
            EXPECT_NE(Score(b, 2), Score(b, 3));
            EXPECT_EQ(Look(b, 5), Score(b, 2) > Score(b, 3) ? Look(b, 2) : Look(b, 3));
        }
        // While slot 6 is empty the check is made on the final's scores, which must still be zero.
        if (c.slot6 == kNone) {
            EXPECT_EQ(Score(b, 4), 0);
            EXPECT_EQ(Score(b, 5), 0);
        } else if (c.slot6 == -2) {
            // The final between the two winners was simulated, so its scores are random, but they
            // must differ and the higher one must fill slot 6.
            EXPECT_NE(Score(b, 4), Score(b, 5));
            EXPECT_EQ(Look(b, 6), Score(b, 4) > Score(b, 5) ? Look(b, 4) : Look(b, 5));
        } else {
            EXPECT_EQ(Look(b, 6), c.slot6);
        }
        if (c.ind == 1) {
            EXPECT_EQ(Score(b, 4), c.player);
            EXPECT_EQ(Score(b, 5), c.npc);
        }
        // Once the run is over, another result still counts the round up from 2 to 3 but must
        // leave looks and scores as they were.
        if (c.ind == 2)
            for (int i = 0; i < PlayoffsScriptable::kSlots; ++i) {
                EXPECT_EQ(Look(b, i), Look(before, i));
                EXPECT_EQ(Score(b, i), Score(before, i));
            }
    }
}

TEST(PlayoffsBracket, SimulatedMatchesDrawAroundTheLevelPlayedAndNeverEndLevel) {
    struct Case {
        int player, npc;
        // The base is the average of the player's match, at least 20, and the draw runs from 5
        // below it to 14 above. For 60 : 50 the base is 55 and the span 50 to 69; for 8 : 6 the
        // average of 7 is raised to 20, which gives 15 to 34.
        int low, high;  // what the draw spans
    } cases[] = {
        {8, 6, 15, 34},                      // base held at 20
        {0, 0, 15, 34},   {30, 24, 22, 41},  // base 27
        {31, 24, 22, 41},                    // 27.5, the half dropped
        {60, 50, 50, 69},
    };
    Random::Seed(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " : " << c.npc);
        // The starting values lie outside each span, so the first draw replaces both.
        int seenLow = 1000, seenHigh = -1, ties = 0;
        // The span has only twenty values, so 4000 rounds are ample to meet both of its ends,
        // which the checks after the loop demand.
        for (int i = 0; i < 4000; ++i) {
            PlayoffsScriptable b = Drawn();
            // Slots 2 and 3 play each other and the winner's look goes to slot 5.
            SimulateMatch(b, 2, 3, 5, c.player, c.npc);
            int a = Score(b, 2), d = Score(b, 3);
            ASSERT_NE(a, d);
            ASSERT_EQ(Look(b, 5), a > d ? 2 : 3);
            // The second side is the plain draw; a tie lifts the first by 1 to 4.
            ASSERT_GE(d, c.low);
            ASSERT_LE(d, c.high);
            ASSERT_GE(a, c.low);
            ASSERT_LE(a, c.high + 4);
            // Counts only ties that show from outside: a tie at 34 is lifted to between 35 and 38,
            // above the span, while one at 20 looks like any other draw.
            if (a > c.high) ++ties;
            seenLow = std::min(seenLow, d);
            seenHigh = std::max(seenHigh, d);
        }
        EXPECT_EQ(seenLow, c.low);
        EXPECT_EQ(seenHigh, c.high);
        EXPECT_GT(ties, 0);
    }
}

TEST(PlayoffsBracket, DrawsThreeDistinctOpponentsNeverThePlayersLook) {
    // Four looks is the tightest roster, where the three opponents must be exactly the looks the
    // player left over; six leaves a real choice.
    for (int looks : {4, 6}) {
        for (int player = 0; player < looks; ++player) {
            SCOPED_TRACE(testing::Message() << looks << " looks, player " << player);
            std::set<int> seenFirst;
            for (uint64_t seed = 1; seed <= 200; ++seed) {
                Random::Seed(seed);
                PlayoffsScriptable b;
                // A finished round left over from an earlier run, which creating a bracket must
                // set back to 0.
                b.ind = 2;
                CreateBracket(b, player, looks);
                ASSERT_EQ(b.playoffsTables.size(), 7u);
                EXPECT_EQ(b.ind, 0);
                EXPECT_EQ(Look(b, 0), player);
                std::set<int> opponents{Look(b, 1), Look(b, 2), Look(b, 3)};
                // A set drops duplicates, so a size of three proves that the opponents differ from
                // one another.
                ASSERT_EQ(opponents.size(), 3u);
                for (int o : opponents) {
                    EXPECT_NE(o, player);
                    EXPECT_GE(o, 0);
                    EXPECT_LT(o, looks);
                }
                for (int i = 0; i < 7; ++i) EXPECT_EQ(Score(b, i), 0);
                EXPECT_EQ(NextOpponent(b), Look(b, 1));
                seenFirst.insert(Look(b, 1));
            }
            // Over 200 seeds each look but the player's must have come first at least once, so the
            // draw has no blind spot.
            EXPECT_EQ(static_cast<int>(seenFirst.size()), looks - 1);  // every other look
        }
    }
}

TEST(PlayoffsBracket, ShippedBracketIsBlankAndBadOnesNameTheField) {
    // This test has no fixture, so it registers the types, sets the asset root and clears the
    // cache itself before it loads anything.
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    platform::DataAssets::ClearCache();
    auto shipped = PlayoffsScriptable::Shared();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->ind, 0);
    EXPECT_EQ(shipped, PlayoffsScriptable::Shared());  // one bracket for the process
    // Each body is meant to break one rule. An empty table is allowed, which is why the second row
    // fails at ind and not at the table, while a table of two slots is refused for its length.
    struct Case {
        const char* body;
        const char* path;
    } cases[] = {
        {R"({"type": "PlayoffsScriptable", "playoffsTables": [{}, {}], "ind": 0})",
         "playoffsTables"},
        {R"({"type": "PlayoffsScriptable", "playoffsTables": [], "ind": 5})", "ind"},
        {R"({"type": "PlayoffsScriptable", "playoffsTables": [{"score": "ten"}], "ind": 0})",
         "playoffsTables[0].score"},
        {R"({"type": "PlayoffsScriptable", "playoffsTables": [{}, {}, {}, {"characterInd": -1},
            {}, {}, {}], "ind": 0})",
         "playoffsTables[3].characterInd"},
        {R"({"type": "PlayoffsScriptable", "playoffsTables": [{}, {}, {}, {}, {}, {},
            {"score": 2147483647}], "ind": 0})",
         "playoffsTables[6].score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            // The text is validated straight from memory; the path is only the name that the error
            // has to report.
            platform::DataAssets::ValidateText(c.body, "data/playoffs/Bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const platform::AssetError& e) {
            EXPECT_EQ(e.File(), "data/playoffs/Bad.json");
            EXPECT_EQ(e.FieldPath(), c.path) << e.what();
        }
    }
}

// The shipped interface: its invitation and table, on six looks with the player in look 2.
class PlayoffsScreen : public UiScene {
protected:
    static constexpr int kPlayerLook = 2;

    PlayoffsScreen() {
        GlobalVariables::characterTypeCount = 6;
        // The look is fixed so that tests can tell the player's slots from those of the opponents.
        GlobalVariables::playerCharacterInd = kPlayerLook;
        invite = root->FindInChildren<PlayoffChallenger>(true);
        table = root->FindInChildren<PlayOffsController>(true);
    }
    int Sounds(Sfx id) {
        return static_cast<int>(
            std::count(journal.sounds.begin(), journal.sounds.end(), static_cast<int>(id)));
    }
    const PlayoffsScriptable& Bracket() { return *table->playoffsScriptable; }
    std::string Slot(int i) { return "Playoffs/Table/Slot" + std::to_string(i); }
    bool SlotShown(int i) { return Shown(Slot(i) + "/Avatar"); }
    int SlotLook(int i) { return At(Slot(i) + "/Avatar").Get<UIAvatarController>()->ShownLook(); }
    platform::Color Frame(int i) { return At(Slot(i)).Get<platform::Image>()->color; }
    std::string ScoreText(int i) { return TextAt(Slot(i) + "/Score").text; }
    // Both scores must be in place before the event, because its listeners enter them into the
    // bracket. The second afterwards gives the table time to come in.
    void EndMatch(int player, int npc) {
        GlobalVariables::playerStats.score = player;
        GlobalVariables::npcStats.score = npc;
        bus().OnEndMatchUI.Raise();
        Seconds(1.f);
    }

    PlayoffChallenger* invite = nullptr;
    PlayOffsController* table = nullptr;
};

// The invitation needs a finished tutorial, at least two matches and at least four looks. Each of
// the three rows with rate 0 misses exactly one of these.
TEST_F(PlayoffsScreen, InvitationComesOneTimeInFourOnceEnoughIsPlayed) {
    struct Case {
        bool tutorialDone;
        int matchPlayed, looks;
        double rate;
    } cases[] = {
        {true, 2, 6, 0.25}, {true, 9, 4, 0.25}, {true, 1, 6, 0.0},
        {false, 9, 6, 0.0}, {true, 9, 3, 0.0},  // no bracket without four looks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tutorialDone << " " << c.matchPlayed << " matches, "
                                        << c.looks << " looks");
        if (c.tutorialDone)
            Settings().SetInt(Config::PP_tutorialDone, 1);
        else
            Settings().DeleteKey(Config::PP_tutorialDone);
        Settings().SetInt(Config::PP_MatchPlayed, c.matchPlayed);
        GlobalVariables::characterTypeCount = c.looks;
        // Emptied for each case so that the number of invitation sounds can be compared with the
        // number of showings.
        journal.sounds.clear();
        constexpr int kShows = 4000;
        int shown = 0;
        for (int i = 0; i < kShows; ++i) {
            // The draw is made when the object becomes active, so it is switched off first to make
            // each pass a fresh showing.
            invite->Object().SetActive(false);
            invite->Object().SetActive(true);
            if (invite->playoffsBtn->IsActiveInHierarchy()) ++shown;
        }
        // At a rate of 0.25 the spread over 4000 shows is about 0.007, so the margin of 0.025
        // leaves room for chance yet would catch a rate of one in three.
        EXPECT_NEAR(shown / double(kShows), c.rate, 0.025);
        EXPECT_EQ(Sounds(Sfx::PlayoffsInvite), shown);
    }
}

TEST_F(PlayoffsScreen, EveryShowingOfThePracticeScreenDrawsTheInvitationAnew) {
    Settings().SetInt(Config::PP_tutorialDone, 1);
    Settings().SetInt(Config::PP_MatchPlayed, 2);
    constexpr int kShows = 400;
    int shown = 0;
    for (int i = 0; i < kShows; ++i) {
        ui->PracticeUI();
        Seconds(1.f);  // the group comes in one element at a time
        if (Shown("Practice/PlayoffsInvite/Button")) ++shown;
        // The match menu takes the practice screen away, and the invitation with it.
        ui->PracticeLetsMatchUI();
        EXPECT_FALSE(Shown("Practice/PlayoffsInvite/Button"));
    }
    // With 400 shows the spread is about 0.022, hence a wider margin than in the test above.
    EXPECT_NEAR(shown / double(kShows), 0.25, 0.07);
    // The loop may have ended without an invitation, so it goes on until one is up. At one in
    // four, a hundred misses in a row are practically impossible.
    for (int i = 0; i < 100 && !Shown("Practice/PlayoffsInvite/Button"); ++i) {
        ui->PracticeUI();
        Seconds(1.f);
    }
    ButtonAt("Practice/PlayoffsInvite/Button").Click();  // the invitation opens a run
    EXPECT_TRUE(GlobalVariables::playOffMatch);
    Seconds(1.f);
    EXPECT_TRUE(Shown("Playoffs/Table"));
    EXPECT_FALSE(Shown("Practice/PlayoffsInvite/Button"));
}

TEST_F(PlayoffsScreen, NewRunShowsTheSemiFinalsWithoutScores) {
    ui->PracticeSetup();
    ui->CratePlayoffBtn();
    Seconds(1.f);
    EXPECT_TRUE(GlobalVariables::playOffMatch);
    EXPECT_EQ(Bracket().ind, 0);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Only the four semi-finalists are known at the start; slots 4 to 6 stay hidden until
        // matches are played.
        EXPECT_EQ(SlotShown(i), i < 4);
        if (i < 4) {
            EXPECT_EQ(SlotLook(i), Look(Bracket(), i));
        }
        // Colour 2 frames the player, 1 an opponent and 0 a slot that is still empty.
        EXPECT_EQ(Frame(i), table->colors[i == 0 ? 2 : i < 4 ? 1 : 0]);
        // Slot 6 is left out because the champion plays no further match and so has no score to
        // show.
        if (i < 6) {
            EXPECT_EQ(ScoreText(i), "");
        }
    }
    // The interface must also have set up the next opponent, who sits in slot 1 for the
    // semi-final.
    EXPECT_EQ(GlobalVariables::npcCharacterInd, Look(Bracket(), 1));
    EXPECT_TRUE(Shown("Playoffs/Buttons/NextMatch"));
    EXPECT_EQ(TextAt("Playoffs/Buttons/Practice/Caption").text, "Leave the playoffs");
    EXPECT_FALSE(Shown("Playoffs/Table/Win"));
    EXPECT_FALSE(Shown("Playoffs/Table/Lose"));
    EXPECT_FALSE(Shown("Practice/Banner"));  // the practice screen made way
}

// The three runs follow one another on the same screen, so each also proves that a new run clears
// what the last one left in the table.
TEST_F(PlayoffsScreen, MatchEndShowsTheTableInsteadOfTheStatisticsAndCountsTheMatch) {
    struct Case {
        const char* name;
        int semi[2];
        int final[2];  // not played when the semi-final is lost
        bool finalPlayed, win;
    } cases[] = {
        {"champion", {30, 24}, {28, 20}, true, true},
        {"lost the final", {30, 24}, {20, 28}, true, false},
        {"out in the semi-final", {24, 30}, {0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SetInt(Config::PP_MatchPlayed, 4);
        ui->CratePlayoffBtn();
        Seconds(1.f);
        // Kept before the match ends, because the global opponent changes to the finalist after a
        // won semi-final.
        int opponent = GlobalVariables::npcCharacterInd;
        EndMatch(c.semi[0], c.semi[1]);
        EXPECT_EQ(Settings().GetInt(Config::PP_MatchPlayed), 5);
        EXPECT_FALSE(Shown("EndGame/Stats"));
        EXPECT_TRUE(Shown("Playoffs/Table"));
        EXPECT_EQ(ScoreText(0), std::to_string(c.semi[0]));
        EXPECT_EQ(ScoreText(1), std::to_string(c.semi[1]));
        // The other semi-final was simulated in the same step, so its scores are random and only
        // their presence can be checked.
        EXPECT_NE(ScoreText(2), "");
        EXPECT_NE(ScoreText(3), "");
        if (c.finalPlayed) {
            // Won: the player goes through, framed as the player, against semi-final B's winner.
            EXPECT_EQ(Bracket().ind, 1);
            EXPECT_EQ(SlotLook(4), kPlayerLook);
            EXPECT_EQ(Frame(4), table->colors[2]);
            EXPECT_TRUE(SlotShown(5));
            EXPECT_FALSE(SlotShown(6));
            EXPECT_EQ(ScoreText(4), "");
            // The next opponent is now whoever won the other semi-final.
            EXPECT_EQ(GlobalVariables::npcCharacterInd, Look(Bracket(), 5));
            EXPECT_TRUE(Shown("Playoffs/Buttons/NextMatch"));
            EXPECT_EQ(TextAt("Playoffs/Buttons/Practice/Caption").text, "Leave the playoffs");
            EndMatch(c.final[0], c.final[1]);
            EXPECT_EQ(Settings().GetInt(Config::PP_MatchPlayed), 6);
            EXPECT_EQ(SlotLook(6), c.win ? kPlayerLook : Look(Bracket(), 5));
        } else {
            // Lost: the run ends at once, the final between the winners drawn.
            EXPECT_EQ(SlotLook(4), opponent);
            EXPECT_NE(ScoreText(4), "");
            EXPECT_NE(ScoreText(4), ScoreText(5));
        }
        // Both ways end here: a won semi-final goes from 0 to 1 and then 2 with the final, a lost
        // one goes to 2 directly.
        EXPECT_EQ(Bracket().ind, 2);
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(SlotShown(i)) << i;
        EXPECT_EQ(Shown("Playoffs/Table/Win"), c.win);
        EXPECT_EQ(Shown("Playoffs/Table/Lose"), !c.win);
        EXPECT_FALSE(Shown("Playoffs/Buttons/NextMatch"));
        EXPECT_EQ(TextAt("Playoffs/Buttons/Practice/Caption").text, "Go to practice");
        EXPECT_FALSE(Shown("EndGame/Stats"));
    }
}

// Going back to practice clears the playoff flag, and the same end-of-match event must then bring
// up the statistics and not the table.
TEST_F(PlayoffsScreen, PracticeSetupEndsTheRun) {
    ui->CratePlayoffBtn();
    ASSERT_TRUE(GlobalVariables::playOffMatch);
    ui->PracticeSetup();
    Seconds(1.f);
    EXPECT_FALSE(GlobalVariables::playOffMatch);
    EXPECT_FALSE(Shown("Playoffs/Table"));
    // The next match's end is an ordinary one again.
    GlobalVariables::playerStats.score = 10;
    bus().OnEndMatchUI.Raise();
    Seconds(1.f);
    EXPECT_TRUE(Shown("EndGame/Stats"));
    EXPECT_FALSE(Shown("Playoffs/Table"));
}

}  // namespace
}  // namespace hr::test
