#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/core/DebugLog.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "render/GlFixture.h"
#include "ui/GameUIController.h"

namespace hr {
namespace {

using platform::Vec3;

// The match scene drawn off screen, its interface checked label by label: each label's own
// colour fills part of its box, and only while it has its text.
class MatchScreens : public test::GlFixture {
protected:
    static constexpr int kW = 540, kH = 960;

    void SetUp() override {
        GlFixture::SetUp();
        std::string error;
        ASSERT_TRUE(render->TargetOffscreen(kW, kH, 1, &error)) << error;
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        platform::debuglog::SetEcho(false);
        engine.GetTime().SetTimeScale(Config::timeScale);
        platform::Scenes::Load(engine, "Level");
        render->enabled = false;  // only the frames looked at are drawn
    }
    void TearDown() override { platform::debuglog::SetEcho(true); }

    void Run(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) engine.Tick(1.f / 60.f);
    }
    void Draw() {
        render->enabled = true;
        Frame();
        render->enabled = false;
    }
    platform::Text* Label(const std::string& path) {
        auto* ui = engine.GetScene().Find<GameUIController>(true);
        if (!ui) return nullptr;
        platform::Transform* t = &ui->GetTransform();
        size_t from = 0;
        while (t && from <= path.size()) {
            size_t slash = path.find('/', from);
            std::string name = path.substr(from, slash - from);
            platform::Transform* next = nullptr;
            for (platform::Transform* c : t->Children())
                if (c->Object().name == name) next = c;
            t = next;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return t ? t->Object().Get<platform::Text>() : nullptr;
    }
    // Pixels of the label's box in the label's colour.
    int Inked(platform::Text& label) {
        std::vector<platform::UiNode> nodes;
        platform::ui::Layout(engine.GetScene(), {float(kW), float(kH)}, nodes);
        for (const platform::UiNode& n : nodes) {
            if (n.object != &label.Object()) continue;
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
    EXPECT_EQ(clock->text.substr(0, 5), "02 : ");
    ExpectShows("HUD/Clock/Time", clock->text);
    ExpectShows("HUD/SlamDunkBar/Title", "SLAM DUNK");
    platform::Text* result = Label("EndGame/Result/Win");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->Object().IsActiveInHierarchy());
}

TEST_F(MatchScreens, EndOfMatchScreenShowsResultStatsAndButtons) {
    Run(3.f);
    GlobalVariables::playerStats.score = 5;
    GlobalVariables::playerStats.fivePtsShootCount = 1;
    GlobalVariables::playerStats.fivePtsScoreCount = 1;
    GlobalVariables::timer = 1.f;  // the last second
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

}  // namespace
}  // namespace hr
