/*
 * Drives the end-of-match screen and the let's-match menu in a loaded UI scene, the way a player
 * and the game would: by raising the end event, clicking buttons and letting time run. Input goes
 * in through the global statistics and the stored settings, and has to be set before the screen
 * opens. Results are read from scene objects found by path, from those same globals and settings,
 * and from a journal that records sounds, scene changes and dunk switches. Most tests run a table
 * of cases in one scene, so whatever an earlier case left behind is overwritten or cleared first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "platform/assets/Scenes.h"
#include "ui/StatsLineController.h"
#include "ui/UiScene.h"

namespace hr {
namespace {

using P = PowerUpType;

// The helpers can be called repeatedly within one test: each goes back to play or practice before
// it opens its screen, so every case passes through the whole change again.
class EndScreen : public test::UiScene {
protected:
    // A match played to its end, then the celebration's call for the screen.
    void EndMatch() {
        ui->GamePlaySetup();
        Seconds(3.f);
        // The end is announced on the event bus, as in a real match, so the test also covers the
        // screen's answering to that event.
        bus().OnEndMatchUI.Raise();
        Seconds(1.f);
    }
    // Icon and count of each tile up to the last one shown; a hidden one in between reads "-".
    std::vector<std::pair<std::string, std::string>> ShownTiles(const std::string& side) {
        // Gaps stay visible, so a list can be compared whole. With tiles 0 and 2 shown the result
        // is tile 0, "-", tile 2, which no expected list without gaps equals; the hidden tiles
        // after the last shown one are dropped.
        std::vector<std::pair<std::string, std::string>> tiles;
        for (int i = 0; i < 6; ++i) {
            std::string tile = "EndGame/Stats/" + side + "PowerUp" + std::to_string(i);
            if (Shown(tile))
                tiles.push_back({At(tile + "/Icon").Get<platform::Image>()->icon,
                                 TextAt(tile + "/Count").text});
            else
                tiles.push_back({"-", "-"});
        }
        while (!tiles.empty() && tiles.back().first == "-") tiles.pop_back();
        return tiles;
    }
    // Practice, with the let's-match menu opened from its button.
    void OpenLetsMatch() {
        ui->PracticeSetup();
        Seconds(1.f);
        ButtonAt("Practice/MatchButton").Click();
        Seconds(1.f);
    }
};

TEST_F(EndScreen, ResultFollowsTheScoreAndEveryMatchIsCounted) {
    struct Case {
        int player, npc;
        const char* shown;
    } cases[] = {{21, 21, "Draw"}, {22, 21, "Win"}, {21, 22, "Lose"}};
    // The count below starts from nothing, so the key must not be there yet.
    ASSERT_FALSE(Settings().HasKey(Config::PP_MatchPlayed));
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " : " << c.npc);
        GlobalVariables::playerStats.score = c.player;
        GlobalVariables::npcStats.score = c.npc;
        EndMatch();
        // The default of -1 keeps a missing key from passing for a count. The expected number goes
        // up with each match, whatever its result.
        EXPECT_EQ(Settings().GetInt(Config::PP_MatchPlayed, -1), ++played);
        for (const char* result : {"Win", "Lose", "Draw"})
            EXPECT_EQ(Shown(std::string("EndGame/Result/") + result), result == c.shown) << result;
        // The two groups change places: all of the end screen is on and nothing of the gameplay
        // group is left.
        for (platform::SceneObject* o : ui->endGameUIElements)
            EXPECT_TRUE(o->ActiveSelf()) << o->name;
        for (platform::SceneObject* o : ui->gameplayUIElements)
            EXPECT_FALSE(o->ActiveSelf()) << o->name;
    }
}

TEST_F(EndScreen, RowsShowBothSidesStatistics) {
    PlayerStats& p = GlobalVariables::playerStats;
    PlayerStats& n = GlobalVariables::npcStats;
    // The order is the score, then tries and goals for two, three and five points, then dunks,
    // steals and power-up uses. So 9 and 6 become "6/9", and 6/9 is 66.7 %, cut to 66.
    p = {22, 9, 6, 3, 2, 1, 0, 4, 2, {}};
    n = {21, 0, 0, 2, 5, 4, 1, 0, 7, {}};  // five threes scored from two recorded tries
    EndMatch();
    struct Row {
        const char* line;
        const char* player;
        const char* npc;
    } rows[] = {
        {"ScoreLine", "22", "21"},
        {"Pts2Line", "6/9 (66%)", "0/0 (0%)"},
        {"Pts3Line", "2/3 (66%)", "5/5 (100%)"},
        {"Pts5Line", "0/1 (0%)", "1/4 (25%)"},
        {"SlamDunkLine", "4", "0"},
        {"StealLine", "2", "7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::string line = std::string("EndGame/Stats/") + r.line;
        EXPECT_EQ(TextAt(line + "/Player").text, r.player);
        EXPECT_EQ(TextAt(line + "/Npc").text, r.npc);
    }
}

TEST_F(EndScreen, TheRowsAddUpToTheScoreWithTheGoldenBallsPointsShownApart) {
    struct Case {
        int score, twos, threes, fives, dunks;
        bool shown;
        const char* bonus;
    } cases[] = {
        {35, 4, 3, 2, 2, true, "+4"},   // 8 + 9 + 10 + 4 = 31: four points doubled
        {31, 4, 3, 2, 2, false, "+0"},  // the rows alone make the score
        {0, 0, 0, 0, 0, false, "+0"},
    };
    // The bonus is the score less what the rows add up to, a dunk counting two points: 35 - 31
    // gives "+4". At zero the line is hidden, though its text is still set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        PlayerStats& p = GlobalVariables::playerStats;
        // Clears what the case before left, the power-up uses included.
        p = {};
        p.score = c.score;
        p.twoPtsScoreCount = p.twoPtsShootCount = c.twos;
        p.threePtsScoreCount = p.threePtsShootCount = c.threes;
        p.fivePtsScoreCount = p.fivePtsShootCount = c.fives;
        p.slamDunkCount = c.dunks;
        // With no score and no goals the opponent's bonus is zero, so only the player's side
        // decides whether the shared line shows.
        GlobalVariables::npcStats = {};
        EndMatch();
        EXPECT_EQ(At("EndGame/Stats/BonusLine").ActiveSelf(), c.shown);
        EXPECT_EQ(TextAt("EndGame/Stats/BonusLine/Player").text, c.bonus);
        EXPECT_EQ(TextAt("EndGame/Stats/BonusLine/Npc").text, "+0");
    }
}

// Needs no scene, since the function works on its two arguments alone. Tries come first in the
// call but second in the text. Goals beyond the recorded tries raise the tries, so 2 tries and 5
// goals read "5/5"; no tries at all give 0 % without a division by zero; and fractions are cut, so
// 1/7, 14.3 %, reads 14.
TEST(ShotStatsText, ShowsGoalsOverTriesWithAWholePercentage) {
    struct Case {
        int tries, goals;
        const char* text;
    } cases[] = {
        {3, 2, "2/3 (66%)"},  {0, 0, "0/0 (0%)"}, {2, 5, "5/5 (100%)"}, {0, 1, "1/1 (100%)"},
        {4, 4, "4/4 (100%)"}, {3, 0, "0/3 (0%)"}, {7, 1, "1/7 (14%)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUIController::GetPtsStatsLineValue(c.tries, c.goals), c.text)
            << c.goals << " of " << c.tries;
}

// Uses are grouped by kind and shown in a fixed order: cola, ice, fireBall, lighting, rocket,
// goldenBall. A golden ball followed by three ices therefore gives ice 3, then goldenBall 1, and
// kinds that were not used leave no empty tile between.
TEST_F(EndScreen, PowerUpTilesFillInSetUpOrderWithoutGaps) {
    using Tiles = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::vector<P> uses;
        Tiles tiles;
    } cases[] = {
        {{P::cola, P::cola, P::rocket}, {{"cola", "2"}, {"rocket", "1"}}},
        {{P::goldenBall, P::ice, P::ice, P::ice}, {{"ice", "3"}, {"goldenBall", "1"}}},
        {{}, {}},
        {{P::goldenBall, P::rocket, P::lighting, P::fireBall, P::ice, P::cola, P::cola},
         {{"cola", "2"},
          {"ice", "1"},
          {"fireBall", "1"},
          {"lighting", "1"},
          {"rocket", "1"},
          {"goldenBall", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uses.size() << " uses");
        GlobalVariables::playerStats.powerUpUses = c.uses;
        // The opponent used the same ones the other way round: the order of use does not count.
        GlobalVariables::npcStats.powerUpUses.assign(c.uses.rbegin(), c.uses.rend());
        EndMatch();
        EXPECT_EQ(ShownTiles("Player"), c.tiles);
        EXPECT_EQ(ShownTiles("Npc"), c.tiles);
    }
}

// Three kinds compete for two tiles. The fixed order decides, not the order of use, so the rocket
// drops out although it was used first.
TEST_F(EndScreen, UsesBeyondTheLastTileAreCut) {
    std::vector<StatsPowerUpController*> two(ui->playerStatsPowerUpControllers.begin(),
                                             ui->playerStatsPowerUpControllers.begin() + 2);
    ui->SetStatsPowerUp({P::rocket, P::ice, P::cola, P::cola}, two);
    EXPECT_EQ(two[0]->powerUpIcon->icon, "cola");
    EXPECT_EQ(two[0]->countText->text, "2");
    EXPECT_EQ(two[1]->powerUpIcon->icon, "ice");
    EXPECT_EQ(two[1]->countText->text, "1");
    // The end screen was not opened in this test, so the tile's own switch is read instead of its
    // visibility on the screen.
    EXPECT_TRUE(two[1]->Object().ActiveSelf());
}

// The online controls depend on a stored setting, and a missing key counts as closed.
TEST_F(EndScreen, LetsMatchMenuAddsTheOnlineControlsWhenOnlinePlayIsOpen) {
    struct Case {
        bool onlineOpen;
        const char* stored;  // the name in the settings
        const char* shown;   // the field's text: the default name is its hint instead
    } cases[] = {{false, "Ann", "Ann"}, {true, "Ann", "Ann"}, {true, "Username", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onlineOpen ? "online open" : "never stored");
        Settings().SetString(Config::PP_Username, c.stored);
        if (c.onlineOpen)
            Settings().SetInt(Config::PP_MultiplayerOpen, 1);
        else
            Settings().DeleteKey(Config::PP_MultiplayerOpen);
        // Earlier cases and the fixture's own steps write to the journal too; cleared here, it
        // holds just what opening the menu does.
        journal.dunking.clear();
        journal.sounds.clear();
        // Switched on by hand, so that its being off afterwards is the menu's doing.
        At("HUD/SlamDunkBar").SetActive(true);
        OpenLetsMatch();
        EXPECT_EQ(journal.dunking, std::vector<bool>{false});
        EXPECT_FALSE(At("HUD/SlamDunkBar").ActiveSelf()) << "the bar is still up";
        // Only this sound is counted, because going through practice may play others on the way.
        EXPECT_EQ(std::count(journal.sounds.begin(), journal.sounds.end(), 21), 1);
        EXPECT_TRUE(Shown("LetsMatch/Panel"));
        for (platform::SceneObject* o : ui->practiceUIElements)
            EXPECT_FALSE(o->ActiveSelf()) << o->name;
        // The match against the computer and the character choice stay on offer either way.
        EXPECT_TRUE(Shown("LetsMatch/Panel/SingleMatch"));
        EXPECT_TRUE(Shown("LetsMatch/Panel/Header"));
        EXPECT_EQ(Shown("LetsMatch/Panel/OnlineMatch"), c.onlineOpen);
        EXPECT_EQ(Shown("LetsMatch/Panel/UserName"), c.onlineOpen);
        // The name is filled in even while the field is hidden. The default name leaves the text
        // empty, so that the hint shows.
        EXPECT_EQ(At("LetsMatch/Panel/UserName").Get<platform::InputField>()->text, c.shown);
    }
}

// The way back from the menu must restore the whole practice group, while the exit button is
// offered only once the tutorial is done.
TEST_F(EndScreen, KeepPractisingShowsThePracticeGroupAgain) {
    struct Case {
        bool tutorialDone;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorialDone ? "tutorial done" : "first practice");
        if (c.tutorialDone)
            Settings().SetInt(Config::PP_tutorialDone, 1);
        else
            Settings().DeleteKey(Config::PP_tutorialDone);
        OpenLetsMatch();
        // Opening the menu plays a sound of its own, which must not count towards the single one
        // expected from the button.
        journal.sounds.clear();
        ButtonAt("LetsMatch/Panel/SingleMatch/KeepPracticing").Click();
        EXPECT_EQ(journal.sounds, std::vector<int>{48});
        Seconds(1.5f);  // the practice group comes in one element every 0.2 s
        EXPECT_FALSE(Shown("LetsMatch/Panel"));
        for (platform::SceneObject* o : ui->practiceUIElements)
            EXPECT_TRUE(o->ActiveSelf()) << o->name;
        EXPECT_EQ(Shown("Practice/Exit"), c.tutorialDone);
    }
}

TEST_F(EndScreen, NextMatchDrawsAnOpponentThatIsNeverThePlayersLook) {
    struct Case {
        int looks, player;
    } cases[] = {{2, 0}, {2, 1}, {5, 2}, {5, 4}, {7, 0}};
    // Opened once for all cases: no time passes between the clicks below, so the button stays
    // there to be clicked again.
    EndMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.looks << " looks, player " << c.player);
        GlobalVariables::characterTypeCount = c.looks;
        GlobalVariables::playerCharacterInd = c.player;
        // Starting from the player's own look, a click that drew nothing would fail the first
        // check.
        GlobalVariables::npcCharacterInd = c.player;
        std::set<int> seen;
        // Enough draws to meet every allowed look: at most six are open (seven looks less the
        // player's), so each would come up about ten times if the draw is even.
        for (int i = 0; i < 60; ++i) {
            ButtonAt("EndGame/Buttons/NextMatch").Click();
            int npc = GlobalVariables::npcCharacterInd;
            EXPECT_NE(npc, c.player);
            EXPECT_GE(npc, 0);
            EXPECT_LT(npc, c.looks);
            seen.insert(npc);
        }
        // All looks but the player's must have come up; with two looks that leaves a single
        // possible opponent.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.looks - 1)) << "some looks never drawn";
        EXPECT_EQ(GlobalVariables::playerCharacterInd, c.player);
    }
}

TEST_F(EndScreen, NextMatchStartsLoadingTheMatchSceneHeld) {
    GlobalVariables::characterTypeCount = 4;
    GlobalVariables::ballTypeCount = 3;
    EndMatch();
    journal.sounds.clear();
    // Copied before the click, to show at the end that the old scene is still the current one.
    const std::string scene = engine.GetScene().Name();
    ButtonAt("EndGame/Buttons/NextMatch").Click();
    EXPECT_EQ(journal.sceneChanges, 1);
    EXPECT_EQ(journal.sounds, std::vector<int>{47});
    // The load does not begin within the click itself, so frames have to run before its handle can
    // be looked at.
    Tick(2);
    ASSERT_TRUE(ui->asy);
    EXPECT_EQ(ui->asy->Name(), "Level");
    EXPECT_TRUE(ui->asy->Error().empty()) << ui->asy->Error();
    // A load that may not activate yet stops at 0.9; the rest comes with the activation, which is
    // still held back here.
    EXPECT_FLOAT_EQ(ui->asy->Progress(), 0.9f);
    EXPECT_FALSE(ui->asy->allowSceneActivation) << "activated before it was ready";
    EXPECT_EQ(engine.GetScene().Name(), scene);
}

// Unlike the next-match button, this one draws no new opponent: the look set beforehand, 3, is the
// one that plays.
TEST_F(EndScreen, LetsMatchKeepsTheChallengerAndLoadsTheMatch) {
    GlobalVariables::characterTypeCount = 5;
    GlobalVariables::playerCharacterInd = 1;
    GlobalVariables::npcCharacterInd = 3;
    OpenLetsMatch();
    ButtonAt("LetsMatch/Panel/SingleMatch/LetsMatch").Click();
    EXPECT_EQ(GlobalVariables::npcCharacterInd, 3);
    EXPECT_EQ(journal.sceneChanges, 1);
    Tick();
    ASSERT_TRUE(ui->asy);
    EXPECT_EQ(ui->asy->Name(), "Level");
}

}  // namespace
}  // namespace hr
