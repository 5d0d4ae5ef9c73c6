/*
 * Plays playoff matches through the real runners and compares the bracket with the match reports.
 * One test sets up a single semi-final through the hooks of PlayMatch and watches the end screens
 * frame by frame; the other lets PlayPlayoffs go through a whole run and examines the brackets it
 * returns. Slots 0 and 1 of the table hold the player's semi-final, slots 4 and 5 the final. Both
 * tests read the count of matches from the settings file on disk.
 */
#include <gtest/gtest.h>

#include "characters/CharacterManagerSC.h"
#include "flow/PlayoffsScriptable.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "game/PlayoffsRunner.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Scene.h"
#include "platform/storage/SettingsStore.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"
#include "ui/GameUIController.h"

namespace hr {
namespace {

class PlayoffsScenario : public test::OnShippedAssets<> {
protected:
    int MatchPlayed() {
        platform::SettingsStore store(dir.Path() / "settings.json");
        return store.GetInt(Config::PP_MatchPlayed, 0);
    }
    test::TempDir dir;
};

// The semi-final in the real match scene: its end fills the table, never the statistics.
TEST_F(PlayoffsScenario, SemiFinalEndShowsTheTableAndCountsTheMatch) {
    auto bracket = PlayoffsScriptable::Shared();
    MatchOptions o;
    o.seed = 5;
    o.dataDir = dir.Path();
    o.beforeLoad = [&] {
        // The bracket has to exist before NextOpponent can read the opponent from it.
        CreateBracket(*bracket, 0, 6);
        GlobalVariables::playOffMatch = true;
        GlobalVariables::npcCharacterInd = NextOpponent(*bracket);
    };
    int opponent = -1;
    bool statsShown = false, tableShown = false;
    o.everyFrame = [&] {
        CharacterManagerSC* p = GlobalVariables::playerManager.Get();
        auto* ui = p ? p->GetScene().Find<GameUIController>(true) : nullptr;
        if (!ui) return;
        // Taken once, on the first frame that has the UI; -1 means not taken yet.
        if (opponent < 0) opponent = GlobalVariables::npcCharacterInd;
        // The two flags differ on purpose: the statistics showing for a single frame is
        // remembered, while the table's flag is overwritten and ends up as the state of the last
        // frame watched.
        statsShown |= platform::FindByPath(ui->Object(), "EndGame/Stats")->IsActiveInHierarchy();
        tableShown = platform::FindByPath(ui->Object(), "Playoffs/Table")->IsActiveInHierarchy();
    };
    MatchReport r = PlayMatch(o);
    // The global outlives the match, so it is cleared before the ASSERT, which would leave the
    // test early.
    GlobalVariables::playOffMatch = false;
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.draw);  // a playoff match always has a winner
    EXPECT_EQ(opponent, bracket->playoffsTables[1].characterInd);
    EXPECT_TRUE(tableShown);
    EXPECT_FALSE(statsShown);
    EXPECT_EQ(MatchPlayed(), 1);
    EXPECT_EQ(bracket->ind, r.playerWin ? 1 : 2);
    EXPECT_EQ(bracket->playoffsTables[0].score, r.player.score);
    EXPECT_EQ(bracket->playoffsTables[1].score, r.npc.score);
}

// A whole run as the command line plays it: every match entered where the table says.
TEST_F(PlayoffsScenario, WholeRunEntersEachMatchInItsSlots) {
    for (uint64_t seed : {1u, 4u}) {
        SCOPED_TRACE(seed);
        PlayoffsOptions o;
        o.seed = seed;
        o.skill = seed == 4 ? 0 : 50;  // seed 4 at skill 0 loses its semi-final
        o.dataDir = dir.Path() / std::to_string(seed);
        std::filesystem::create_directories(o.dataDir);
        PlayoffsRun run = PlayPlayoffs(o);
        ASSERT_TRUE(run.complete);
        // One bracket more than matches: a lost semi-final gives 1 match and 2 brackets, a run to
        // the final 2 and 3.
        ASSERT_EQ(run.brackets.size(), run.matches.size() + 1);
        EXPECT_GE(run.lookNames.size(), static_cast<size_t>(kPlayoffsLooks));
        const PlayoffsScriptable& end = run.brackets.back();
        EXPECT_EQ(end.ind, 2);
        EXPECT_EQ(end.playoffsTables[0].score, run.matches[0].player.score);
        EXPECT_EQ(end.playoffsTables[1].score, run.matches[0].npc.score);
        if (run.matches.size() == 2) {
            EXPECT_TRUE(run.matches[0].playerWin);
            EXPECT_EQ(end.playoffsTables[4].score, run.matches[1].player.score);
            EXPECT_EQ(end.playoffsTables[5].score, run.matches[1].npc.score);
            EXPECT_EQ(run.won, run.matches[1].playerWin);
        } else {
            EXPECT_FALSE(run.matches[0].playerWin);
            EXPECT_FALSE(run.won);
        }
        // Holds after a lost semi-final too: the final the player missed still gets a winner.
        EXPECT_NE(end.playoffsTables[4].score, end.playoffsTables[5].score);
        platform::SettingsStore store(o.dataDir / "settings.json");
        EXPECT_EQ(store.GetInt(Config::PP_MatchPlayed, 0), static_cast<int>(run.matches.size()));
    }
}

}  // namespace
}  // namespace hr
