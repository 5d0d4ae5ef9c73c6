/*
 * Draws the match and playoffs screens off screen and checks them through layout boxes and
 * rendered pixels as well as widget state. A fixture loads one scene; the tests advance it by
 * fixed ticks with drawing off, steer it through the global stats and match clock, and look
 * widgets up by path below the GameUIController. Drawing is switched on for single frames, so a
 * pixel read reflects the last Draw, while boxes are laid out afresh on each call. A derived
 * fixture stores settings before the load and adds helpers that end a match and check the seven
 * bracket slots.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTypeController.h"
#include "flow/PlayOffsController.h"
#include "flow/PlayoffsScriptable.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"
#include "platform/core/DebugLog.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screenshot.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "render/GlFixture.h"
#include "ui/GameUIController.h"
#include "ui/StatsLineController.h"

namespace hr {
namespace {

using platform::Vec3;

// The match scene drawn off screen, its interface checked label by label: each label's own
// colour fills part of its box, and only while it has its text.
class MatchScreens : public test::GlFixture {
protected:
    static constexpr int kW = 540, kH = 960;

    // The order matters: the types, the asset root and whatever Prepare stores must be in place
    // before the scene loads. SceneName and Prepare are virtual and run here, after construction,
    // so a derived fixture can steer both. A failed offscreen target ends SetUp, and gtest then
    // skips the test body.
    void SetUp() override {
        GlFixture::SetUp();
        std::string error;
        ASSERT_TRUE(render->TargetOffscreen(kW, kH, 1, &error)) << error;
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        platform::debuglog::SetEcho(false);
        engine.GetTime().SetTimeScale(Config::timeScale);
        Prepare();
        platform::Scenes::Load(engine, SceneName());
        render->enabled = false;  // only the frames looked at are drawn
    }
    // The echo switch is global, so it is put back for the tests that run after this one.
    void TearDown() override { platform::debuglog::SetEcho(true); }
    virtual const char* SceneName() const { return "Level"; }
    virtual void Prepare() {}

    // Feeds the engine fixed steps of 1/60 s, so a run does not depend on the machine's speed: 1.5
    // seconds is about 90 ticks. Nothing is drawn meanwhile, so Draw must follow before any pixel
    // is read.
    void Run(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) engine.Tick(1.f / 60.f);
    }
    void Draw() {
        render->enabled = true;
        Frame();
        render->enabled = false;
    }
    // Walks the path one child name at a time from the GameUIController's object: "HUD/Clock/Time"
    // visits HUD, then Clock, then Time. It never asks whether a child is active, so tests can
    // fetch a hidden label and assert that it is hidden. Null means no controller, no child of
    // that name at some step, or no Text on the last object.
    platform::Text* Label(const std::string& path) {
        auto* ui = engine.GetScene().Find<GameUIController>(true);
        if (!ui) return nullptr;
        platform::Transform* t = &ui->GetTransform();
        size_t from = 0;
        while (t && from <= path.size()) {
            size_t slash = path.find('/', from);
            // On the last name slash is npos, and substr cuts the oversized length to the end of
            // the string.
            std::string name = path.substr(from, slash - from);
            platform::Transform* next = nullptr;
            // There is no early exit, so of several children with the same name the last one is
            // taken.
            for (platform::Transform* c : t->Children())
                if (c->Object().name == name) next = c;
            t = next;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return t ? t->Object().Get<platform::Text>() : nullptr;
    }
    // Where the layout put a widget; an empty box when it is hidden.
    platform::UiRect Box(const platform::SceneObject& o) {
        // The layout uses the size of the offscreen target, so these rectangles can be used
        // directly as pixel positions.
        std::vector<platform::UiNode> nodes;
        platform::ui::Layout(engine.GetScene(), {float(kW), float(kH)}, nodes);
        for (const platform::UiNode& n : nodes)
            if (n.object == &o) return n.rect;
        return {};
    }
    // Pixels of the label's box in the label's colour.
    int Inked(platform::Text& label) {
        std::vector<platform::UiNode> nodes;
        platform::ui::Layout(engine.GetScene(), {float(kW), float(kH)}, nodes);
        for (const platform::UiNode& n : nodes) {
            if (n.object != &label.Object()) continue;
            // Alpha is left out. The distance of 0.12 spans all three channels: 0.06 off in each
            // gives about 0.104 and still counts, 0.07 in each gives about 0.121 and does not.
            Vec3 ink{label.color.r, label.color.g, label.color.b};
            int count = 0;
            for (int y = int(n.rect.min.y); y < int(n.rect.max.y); ++y)
                for (int x = int(n.rect.min.x); x < int(n.rect.max.x); ++x)
                    if (glm::length(Pixel({x + 0.5f, y + 0.5f}) - ink) < 0.12f) ++count;
            return count;
        }
        return -1;  // not laid out: hidden
    }
    // The label shows its text: its colour is there with the text and gone without it.
    void ExpectShows(const std::string& path, const std::string& text) {
        // Compares the string, then counts matching pixels in two frames, one with the text and
        // one with it cleared. The text is restored but not redrawn, so the last frame lacks it
        // and a caller that reads pixels afterwards must Draw first. The ASSERT leaves only this
        // helper; the calling test goes on.
        SCOPED_TRACE(path);
        platform::Text* label = Label(path);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, text);
        Draw();
        int with = Inked(*label);
        std::string kept = label->text;
        label->text.clear();
        Draw();
        int without = Inked(*label);
        label->text = kept;
        EXPECT_GT(with, 30);
        // Guards against a background that already has the label's colour: 200 pixels with the
        // text and 60 without fail, as more than 240 are needed. The max lifts a count of 0, or -1
        // for a hidden label, to 1.
        EXPECT_GT(with, 4 * std::max(without, 1));
    }
};

TEST_F(MatchScreens, MatchInProgressShowsScoresClockAndBar) {
    Run(4.f);
    ExpectShows("HUD/PlayerScore/Score", "0");
    ExpectShows("HUD/OppScore/Score", "0");
    ExpectShows("HUD/PlayerScore/Title", "YOU");
    ExpectShows("HUD/OppScore/Title", "RIVAL");
    platform::Text* clock = Label("HUD/Clock/Time");
    ASSERT_NE(clock, nullptr);
    // Only the minutes are pinned, since the seconds depend on how far the clock has run.
    EXPECT_EQ(clock->text.substr(0, 5), "02 : ");
    // The expected string is the label's own, so the ink check is what this call adds.
    ExpectShows("HUD/Clock/Time", clock->text);
    ExpectShows("HUD/SlamDunkBar/Title", "SLAM DUNK");
    platform::Text* result = Label("EndGame/Result/Win");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->Object().IsActiveInHierarchy());
}

TEST_F(MatchScreens, EndOfMatchScreenShowsResultStatsAndButtons) {
    Run(3.f);
    // The score agrees with the shot counts: one five-point shot taken and made gives 5 points and
    // the "1/1 (100%)" line below.
    GlobalVariables::playerStats.score = 5;
    GlobalVariables::playerStats.fivePtsShootCount = 1;
    GlobalVariables::playerStats.fivePtsScoreCount = 1;
    GlobalVariables::timer = 1.f;  // the last second
    // At most 1200 ticks, or 20 seconds, stopping once the result is visible. If it never shows,
    // the ExpectShows calls below report it.
    for (int i = 0; i < 60 * 20; ++i) {
        engine.Tick(1.f / 60.f);
        if (Label("EndGame/Result/Win") &&
            Label("EndGame/Result/Win")->Object().IsActiveInHierarchy())
            break;
    }
    Run(1.5f);  // the screen comes in row by row
    ExpectShows("EndGame/Result/Win", "YOU WIN!");
    ExpectShows("EndGame/Stats/ScoreLine/Player", "5");
    ExpectShows("EndGame/Stats/Pts5Line/Player", "1/1 (100%)");
    ExpectShows("EndGame/Stats/ScoreLine/Title", "SCORE");
    ExpectShows("EndGame/Buttons/NextMatch/Caption", "NEXT MATCH");
    ExpectShows("EndGame/Buttons/Practice/Caption", "PRACTICE");
    platform::Text* lose = Label("EndGame/Result/Lose");
    ASSERT_NE(lose, nullptr);
    EXPECT_FALSE(lose->Object().IsActiveInHierarchy());
    platform::Text* score = Label("HUD/PlayerScore/Score");
    ASSERT_NE(score, nullptr);
    EXPECT_FALSE(score->Object().IsActiveInHierarchy());  // the HUD made way
}

// However many kinds of power-up a match used, their tiles sit inside the statistics panel.
TEST_F(MatchScreens, EveryPowerUpTileFitsInsideThePanel) {
    Run(3.f);
    using T = PowerUpType;
    const std::vector<T> all = {T::cola,     T::ice,    T::fireBall,
                                T::lighting, T::rocket, T::goldenBall};
    struct Case {
        size_t kinds;
    } cases[] = {{1}, {3}, {5}, {6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        auto* ui = engine.GetScene().Find<GameUIController>(true);
        ASSERT_NE(ui, nullptr);
        // The first c.kinds entries plus a repeat of the first. For 3 that is cola, ice, fireBall,
        // cola: four uses but three kinds, so three tiles a side and six in all.
        std::vector<T> uses(all.begin(), all.begin() + static_cast<long>(c.kinds));
        uses.push_back(all[0]);  // one kind twice
        GlobalVariables::playerStats.powerUpUses = uses;
        GlobalVariables::npcStats.powerUpUses = uses;
        GlobalVariables::playerStats.score = 4;  // points of no goal: the golden ball's row shows
        // Called directly, so no case has to play a match out.
        ui->EndGameUI();
        Run(1.5f);
        platform::SceneObject* panel = platform::FindByPath(ui->Object(), "EndGame/Stats");
        platform::SceneObject* bonus =
            platform::FindByPath(ui->Object(), "EndGame/Stats/BonusLine");
        ASSERT_TRUE(panel && bonus);
        platform::UiRect inside = Box(*panel), last = Box(*bonus);
        // A hidden row would give an empty box, which is no limit to hold the tiles against.
        ASSERT_GT(last.Size().x, 10.f);
        size_t shown = 0;
        for (auto* tiles : {&ui->playerStatsPowerUpControllers, &ui->npcStatsPowerUpControllers})
            for (StatsPowerUpController* t : *tiles) {
                // Tiles that are not in use stay inactive; they have no box and are not counted.
                if (!t->Object().IsActiveInHierarchy()) continue;
                ++shown;
                platform::UiRect box = Box(t->Object());
                EXPECT_GE(box.min.x, inside.min.x) << t->Object().name;
                EXPECT_LE(box.max.x, inside.max.x) << t->Object().name;
                EXPECT_GE(box.min.y, inside.min.y) << t->Object().name;
                EXPECT_LE(box.max.y, inside.max.y) << t->Object().name;
                // Along y a tile must end before the bonus row begins, so being inside the panel
                // is not enough.
                EXPECT_LE(box.max.y, last.min.y) << t->Object().name << " under the last row";
            }
        // Both sides got the same list, hence twice the kinds. A repeated use must not add a tile.
        EXPECT_EQ(shown, 2 * c.kinds);
        // The checks above need only the layout, so a frame is drawn just when a picture is
        // wanted.
        if (const char* dir = std::getenv("HR_TEST_PICTURES")) {
            Draw();
            std::string error;
            platform::WritePng(std::string(dir) + "/tiles" + std::to_string(c.kinds) + ".png", kW,
                               kH, render->ReadPixels(), &error);
        }
    }
}

// Each score box wears its side's kit, whichever looks meet, and the end screen's column heads a
// tint of it: a rival in blue never sits under a red "RIVAL".
TEST_F(MatchScreens, TheScoreBoxesWearTheKitsOfTheLooksThatMeet) {
    Run(3.f);
    auto* ui = engine.GetScene().Find<GameUIController>(true);
    ASSERT_NE(ui, nullptr);
    CharacterTypeController* looks = GlobalVariables::playerManager->characterTypeController;
    // The cases below index looks up to 5, so at least six must exist.
    ASSERT_TRUE(looks && looks->characterTypes.size() >= 6);
    struct Case {
        // The first two cases are the same pair with the sides swapped, so a colour tied to the
        // side instead of the look would fail one of them.
        int player, npc;
    } cases[] = {{0, 1}, {1, 0}, {4, 5}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << looks->characterTypes[c.player].name << " against "
                                        << looks->characterTypes[c.npc].name);
        // Both indices must be set before GamePlayUI, as the boxes are then expected in these
        // looks' kits.
        GlobalVariables::playerCharacterInd = c.player;
        GlobalVariables::npcCharacterInd = c.npc;
        ui->GamePlayUI();
        Run(2.f);
        Draw();
        for (auto [box, look] :
             {std::pair{ui->playerScoreBox, c.player}, {ui->oppScoreBox, c.npc}}) {
            ASSERT_NE(box, nullptr);
            platform::Color kit = looks->Kit(look);
            EXPECT_EQ(box->color, kit);
            // A corner inside the rounding, clear of the figures.
            platform::UiRect r = Box(box->Object());
            Vec3 seen = Pixel({r.min.x + 12.f, r.Centre().y});
            // The colour field was compared exactly; the drawn pixel gets a small tolerance.
            EXPECT_LT(glm::length(seen - Vec3(kit.r, kit.g, kit.b)), 0.06f) << box->Object().name;
        }
        EXPECT_NE(ui->playerScoreBox->color, ui->oppScoreBox->color);
        ASSERT_TRUE(ui->endPlayerTitle && ui->endOppTitle);
        EXPECT_NE(ui->endPlayerTitle->color, ui->endOppTitle->color);
    }
}

// The playoffs table over the practice court and over the match, as a run passes through it.
// HR_TEST_PICTURES=folder keeps each one's picture.
class PlayoffsScreens : public MatchScreens {
protected:
    const char* SceneName() const override { return practice ? "Practice" : "Level"; }
    // Runs before the scene loads, so its objects find these settings already stored.
    void Prepare() override {
        engine.Settings()->SetInt(Config::PP_tutorialDone, 1);
        engine.Settings()->SetInt(Config::PP_MatchPlayed, 2);
    }
    // This and Table dereference the result at once: the loaded scene must hold both components.
    GameUIController& Ui() { return *engine.GetScene().Find<GameUIController>(true); }
    PlayOffsController& Table() { return *engine.GetScene().Find<PlayOffsController>(true); }
    // A missing path is recorded as a failure, and the UI root is returned in its place so that
    // the caller has a valid object to go on with.
    platform::SceneObject& At(const std::string& path) {
        platform::SceneObject* o = platform::FindByPath(Ui().Object(), path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : Ui().Object();
    }
    // The match ends on the clock with these scores, and its end brings the table.
    void EndMatch(int player, int npc) {
        GlobalVariables::playerStats.score = player;
        GlobalVariables::npcStats.score = npc;
        GlobalVariables::timer = 1.f;
        // The bracket's ind moves on when the match is entered, so a change from this value marks
        // the end. The wait is capped at 1200 ticks.
        const int round = Table().playoffsScriptable->ind;
        for (int i = 0; i < 60 * 20 && Table().playoffsScriptable->ind == round; ++i)
            engine.Tick(1.f / 60.f);
        EXPECT_NE(Table().playoffsScriptable->ind, round) << "the match never ended";
        Run(1.5f);  // the table comes in part by part
    }
    // Each drawn slot wears its frame colour, films a character and names it; the others stay
    // empty. A slot whose match is lost is dimmed, frame and figure.
    void ExpectSlots(int drawn) {
        Draw();
        const PlayoffsScriptable& b = *Table().playoffsScriptable;
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            std::string slot = "Playoffs/Table/Slot" + std::to_string(i);
            platform::UiRect box = Box(At(slot));
            ASSERT_GT(box.Size().x, 10.f);
            const int look = b.playoffsTables[static_cast<size_t>(i)].characterInd;
            bool mine = look == GlobalVariables::playerCharacterInd;
            // Lost: a semi-finalist once the final is drawn, a finalist once the champion is.
            const int next = i < 4 ? 4 + i / 2 : i < 6 ? 6 : -1;
            // Slots 0 and 1 lead to 4, 2 and 3 to 5, 4 and 5 to 6; slot 6 leads nowhere. With 6
            // drawn, slot 1 is lost if slot 4 holds another look, while slot 4 is still open
            // because 6 is not yet drawn.
            const bool lost = next >= 0 && next < drawn &&
                              b.playoffsTables[static_cast<size_t>(next)].characterInd != look;
            EXPECT_EQ(At(slot + "/Dim").IsActiveInHierarchy(), lost);
            // Colour 0 is an empty slot, 1 another character, 2 the player's. The drawn test comes
            // first, so the look stored in an empty slot cannot affect the choice.
            const platform::Color& c = Table().colors[i >= drawn ? 0 : mine ? 2 : 1];
            Vec3 edge = Pixel({box.min.x + 2.f, box.Centre().y});
            // For a dimmed frame only the brightness is bounded, to under half the frame colour's,
            // not the exact shade.
            if (lost)
                EXPECT_LT(glm::length(edge), 0.5f * glm::length(Vec3(c.r, c.g, c.b)));
            else
                EXPECT_LT(glm::length(edge - Vec3(c.r, c.g, c.b)), 0.06f);
            platform::SceneObject& avatar = At(slot + "/Avatar");
            EXPECT_EQ(avatar.IsActiveInHierarchy(), i < drawn);
            if (i >= drawn) {
                EXPECT_EQ(Label(slot + "/Name")->text, "");
                continue;
            }
            const auto& names = Table().lookNames;
            // The cast turns a negative look into a huge number, so this one test covers both ends
            // of the range.
            ASSERT_LT(static_cast<size_t>(look), names.size());
            ExpectShows(slot + "/Name", mine ? "YOU" : names[static_cast<size_t>(look)]);
            // ExpectShows left a frame with the name cleared. This one shows the slot whole again,
            // and the next slot's edge is read from it too.
            Draw();
            // A filmed character, not the plain plate behind it; under the dimming, a quarter as
            // bright.
            platform::UiRect a = Box(avatar);
            Vec3 plate = Pixel({a.min.x + 1.f, a.min.y + 1.f});
            const float apart = lost ? 0.05f : 0.2f;
            int figure = 0;
            // Every second pixel both ways is one in four, so more than 60 hits stand for roughly
            // 240 pixels of figure.
            for (int y = int(a.min.y); y < int(a.max.y); y += 2)
                for (int x = int(a.min.x); x < int(a.max.x); x += 2)
                    if (glm::length(Pixel({x + 0.5f, y + 0.5f}) - plate) > apart) ++figure;
            EXPECT_GT(figure, 60);
        }
    }
    bool practice = false;
};

class PlayoffsOnPractice : public PlayoffsScreens {
protected:
    // Set in the constructor because SetUp already reads it, through SceneName, when it loads the
    // scene.
    PlayoffsOnPractice() { practice = true; }
};

// The hub's top row: the way to the match menu stands clear of the slam-dunk bar and its glow.
TEST_F(PlayoffsOnPractice, PlayMatchStandsClearOfTheSlamDunkBar) {
    Run(2.f);
    platform::SceneObject& button = At("Practice/MatchButton");
    platform::SceneObject& glow = At("HUD/SlamDunkBar/Glow");
    // Hidden widgets have empty boxes, so all are switched on, the bar too since the glow sits
    // below it. No tick follows that could hide them again before the layout.
    for (platform::SceneObject* o : {&button, &glow, &At("HUD/SlamDunkBar")}) o->SetActive(true);
    platform::UiRect a = Box(button), b = Box(glow);
    // An empty box would overlap nothing and let the test pass without checking anything.
    ASSERT_GT(a.Size().x, 10.f);
    ASSERT_GT(b.Size().x, 10.f);
    // The comparisons are strict: a button ending at x = 200 beside a glow starting at 200 only
    // touches it.
    bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    EXPECT_FALSE(overlap) << "button " << a.min.x << ".." << a.max.x << ", bar " << b.min.x << ".."
                          << b.max.x;
}

TEST_F(PlayoffsOnPractice, TableBeforeTheSemiFinal) {
    Run(3.f);
    Ui().CratePlayoffBtn();
    Run(1.5f);
    ExpectShows("Playoffs/Table/Title", "PLAYOFFS");
    ExpectShows("Playoffs/Buttons/NextMatch/Caption", "NEXT MATCH");
    ExpectShows("Playoffs/Buttons/Practice/Caption", "Leave the playoffs");
    EXPECT_FALSE(At("Practice/Banner").IsActiveInHierarchy());
    // No semi-final has been played, so four slots are filled and none is dimmed.
    ExpectSlots(4);
}

TEST_F(PlayoffsScreens, TableBeforeTheFinal) {
    Run(3.f);
    Ui().CratePlayoffBtn();
    // The player is in slot 0 and the rival in slot 1, so the scores appear there in this order
    // and slot 1 is dimmed.
    EndMatch(30, 24);
    ExpectShows("Playoffs/Table/Slot0/Score", "30");
    ExpectShows("Playoffs/Table/Slot1/Score", "24");
    ExpectShows("Playoffs/Buttons/Practice/Caption", "Leave the playoffs");
    EXPECT_FALSE(At("EndGame/Stats").IsActiveInHierarchy());
    ExpectSlots(6);
}

TEST_F(PlayoffsScreens, TableAfterAWonRun) {
    Run(3.f);
    Ui().CratePlayoffBtn();
    // Enters the semi-final as a 30 to 24 win without playing it, so the match ended next is the
    // final. Its score then belongs to slot 4, the player's place among the finalists.
    EnterMatch(*Table().playoffsScriptable, 30, 24, GlobalVariables::npcCharacterInd);
    EndMatch(28, 20);
    ExpectShows("Playoffs/Table/Win", "YOU ARE THE CHAMPION!");
    ExpectShows("Playoffs/Table/Slot4/Score", "28");
    ExpectShows("Playoffs/Buttons/Practice/Caption", "Go to practice");
    EXPECT_FALSE(At("Playoffs/Buttons/NextMatch").IsActiveInHierarchy());
    ExpectSlots(7);
}

TEST_F(PlayoffsScreens, TableAfterALostRun) {
    Run(3.f);
    Ui().CratePlayoffBtn();
    // Losing the semi-final ends the run, yet the rest of the bracket is filled in too: all seven
    // slots are expected after one match.
    EndMatch(24, 30);
    ExpectShows("Playoffs/Table/Lose", "KNOCKED OUT");
    ExpectShows("Playoffs/Table/Slot1/Score", "30");
    ExpectShows("Playoffs/Buttons/Practice/Caption", "Go to practice");
    ExpectSlots(7);
}

}  // namespace
}  // namespace hr
