/*
 * Checks when the confetti rows appear after a game over and when the end screen is asked for.
 * Build makes the confetti from a JSON template and adds its controller; the tests then raise
 * OnGameOver on the bus, advance the frames and read the rows' states and the times noted in the
 * journal. Each pass destroys its confetti before the next one is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CharacterManagerSC.h"
#include "foundation/EventManagerController.h"
#include "presentation/EndGameParticles.h"
#include "ui/UiScene.h"

namespace hr {
namespace {

class Confetti : public test::UiScene {
protected:
    // The confetti object as the match scene has it, with `rows` rows.
    void Build(int rows) {
        // Each row adds one group holding its path, such as Confetti/Row0, and one child of the
        // same name. With no rows both strings stay empty and the template gets empty lists.
        std::string groups, children;
        for (int i = 0; i < rows; ++i) {
            std::string row = "Row" + std::to_string(i);
            groups += (i ? "," : "") + std::string(R"({"group": ["Confetti/)") + row + "\"]}";
            children += (i ? "," : "") + std::string(R"({"name": ")") + row + "\"}";
        }
        std::string text = R"({"name": "EndGameParticles", "components": [
            {"type": "EndGameParticles", "particlesHolder": "Confetti", "sideConfetties": [)" +
                           groups + R"(]}], "children": [{"name": "Confetti", "children": [)" +
                           children + "]}]}";
        auto tmpl = platform::Template::Parse(text, "EndGameParticles.json", "EndGameParticles");
        confetti = &tmpl->Instantiate(engine.GetScene());
        engine.GetScene()
            .CreateObject("EndGameParticlesController")
            .AddComponent<EndGameParticlesController>();
    }
    bool RowShown(int i) {
        // Reads the row's own switch, so the answer does not depend on whether the holder above it
        // is on.
        return platform::FindByPath(*confetti, "Confetti/Row" + std::to_string(i))->ActiveSelf();
    }
    bool HolderShown() { return platform::FindByPath(*confetti, "Confetti")->ActiveSelf(); }

    platform::SceneObject* confetti = nullptr;
};

TEST_F(Confetti, EndScreenIsAskedForHalfASecondPerRowAfterTheGameOver) {
    for (int rows : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        journal.endMatchUIAt.clear();
        Build(rows);
        ui->GamePlaySetup();
        Seconds(3.f);
        for (int i = 0; i < rows; ++i)
            EXPECT_FALSE(RowShown(i)) << "row " << i << " before the end";
        const double over = engine.GetTime().GameTimeExact();
        bus().OnGameOver.Raise(true, false);
        // Frames of 0.05 s: row i goes out at frame 10 i.
        for (int frame = 0; frame <= 10 * rows + 2; ++frame) {
            // Frame 0 is checked before any Tick, so the first row has to appear during the Raise
            // itself.
            for (int i = 0; i < rows; ++i)
                EXPECT_EQ(RowShown(i), frame >= 10 * i) << "row " << i << " at frame " << frame;
            // With three rows they appear at frames 0, 10 and 20 and the request comes at frame
            // 30, 1.5 s after the game over. With none it comes at once.
            EXPECT_EQ(journal.endMatchUIAt.size(), frame >= 10 * rows ? 1u : 0u)
                << "at frame " << frame;
            Tick();
        }
        ASSERT_EQ(journal.endMatchUIAt.size(), 1u);
        EXPECT_NEAR(journal.endMatchUIAt[0] - over, 0.5 * rows, 1e-6);
        Seconds(1.f);
        EXPECT_TRUE(Shown("EndGame/Result/Draw")) << "no end screen";
        engine.GetScene().Destroy(*confetti);
        Tick();
    }
}

TEST_F(Confetti, HolderShowsOnlyWithAnOpponentOnTheCourt) {
    for (bool npc : {false, true}) {
        SCOPED_TRACE(npc ? "with an opponent" : "no opponent");
        auto& npcObject = engine.GetScene().CreateObject("Npc");
        // Set before Build, so that the opponent, or its absence, is already in place when the
        // holder is created.
        GlobalVariables::npcManager = npc ? &npcObject.AddComponent<CharacterManagerSC>() : nullptr;
        Build(2);
        Tick();
        EXPECT_EQ(HolderShown(), npc);
        bus().OnGameOver.Raise(false, false);
        Seconds(2.f);
        // The journal is not cleared between the two passes, so the second finds its own request
        // after that of the first.
        EXPECT_EQ(journal.endMatchUIAt.size(), npc ? 2u : 1u);
        EXPECT_EQ(HolderShown(), npc) << "the game over changed the holder";
        engine.GetScene().Destroy(*confetti);
        Tick();
    }
}

}  // namespace
}  // namespace hr
