/*
 * Runs the practice challenger through simulated time and watches it from outside: whether its
 * avatar and bubble are active, where it stands on the canvas and which sounds were journalled. A
 * cycle is a hidden wait of 4 to 7 s, a pop in from the left with a speech, and a slide back out.
 * The tests drive it by activating its object and advancing frames, and it stays away until the
 * tutorial-done setting is stored. That setting therefore has to be written before the object is
 * shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flow/PracticeChallengerController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "ui/UIAvatarController.h"
#include "ui/UiScene.h"

namespace hr::test {
namespace {

// The shipped interface's challenger, on a roster of six looks with the player in look 2.
class Challenger : public UiScene {
protected:
    static constexpr int kPlayerLook = 2;

    Challenger() {
        GlobalVariables::characterTypeCount = 6;
        GlobalVariables::playerCharacterInd = kPlayerLook;
        challenger = root->FindInChildren<PracticeChallengerController>(true);
        avatar = challenger->uIAvatarController;
        // Two speeches are the smallest list that shows the last being left out: with it excluded,
        // "First" is what remains to be said.
        auto speeches = std::make_shared<ChallengerTextsObj>();
        speeches->textObjs = {TextsObj{{"First", "speech"}, 0.f}, TextsObj{{"Last"}, 0.f}};
        challenger->challengerTextsObj = speeches;
    }
    bool AvatarShown() { return avatar->Object().IsActiveInHierarchy(); }
    bool BubbleShown() { return challenger->speechBubble->IsActiveInHierarchy(); }
    // Counts since the journal began, so a test that starts midway compares with a count taken
    // earlier.
    int Sounds(Sfx id) {
        return static_cast<int>(
            std::count(journal.sounds.begin(), journal.sounds.end(), static_cast<int>(id)));
    }
    void Show(bool on) { challenger->Object().SetActive(on); }

    PracticeChallengerController* challenger = nullptr;
    UIAvatarController* avatar = nullptr;
};

TEST_F(Challenger, NeverComesBeforeTheTutorialIsDone) {
    Show(true);
    // Long enough for at least two full cycles of 10 to 15 s, had the tutorial been done.
    Seconds(40.f);
    EXPECT_FALSE(AvatarShown());
    EXPECT_EQ(Sounds(Sfx::Challenger), 0);
}

TEST_F(Challenger, AppearsSpeaksAndLeavesWithANewLookThatIsNeverThePlayers) {
    Settings().SetInt(Config::PP_tutorialDone, 1);
    Show(true);
    std::set<int> looks;
    int appearances = 0;
    bool was = false;
    double appearedAt = 0.0, cycleStart = engine.GetTime().GameTimeExact();
    std::vector<std::string> said;
    // Goes frame by frame to catch the moments the avatar turns on and off; larger steps could
    // miss them.
    for (int f = 0; f < static_cast<int>(300.f / kFrame); ++f) {
        Tick();
        double now = engine.GetTime().GameTimeExact();
        bool shown = AvatarShown();
        if (shown && !was) {
            ++appearances;
            SCOPED_TRACE(appearances);
            // The wait is 4 to 7 s from the last disappearance. The small slack below is for
            // rounding, the two frames above because a change is seen at the next tick at the
            // earliest.
            EXPECT_GE(now - cycleStart, 4.0 - 1e-3);
            EXPECT_LE(now - cycleStart, 7.0 + 2 * kFrame);
            EXPECT_NE(avatar->ShownLook(), kPlayerLook);
            EXPECT_EQ(avatar->ShownLook(), GlobalVariables::npcCharacterInd);
            EXPECT_EQ(Sounds(Sfx::Challenger), appearances);
            looks.insert(avatar->ShownLook());
            appearedAt = now;
        }
        // Samples the opening 0.6 s of an appearance. A bubble that opened later would leave the
        // list empty, which the ASSERT below catches, as all_of passes on an empty range.
        if (shown && BubbleShown() && now - appearedAt < 0.6)
            said.push_back(challenger->speechTexts[0]->text);
        // The next wait is measured from the frame it went away.
        if (!shown && was) cycleStart = now;
        was = shown;
    }
    // At 15 s for the longest cycle, 300 s hold 20 of them.
    EXPECT_GE(appearances, 20);  // 10 to 15 s a cycle
    EXPECT_EQ(looks.count(kPlayerLook), 0u);
    // Five of the six looks are open to it; asking for four leaves room for chance.
    EXPECT_GE(looks.size(), 4u);
    // The run may end before the last appearance has left, so one whoosh may be lacking.
    EXPECT_GE(Sounds(Sfx::Whoosh), appearances - 1);
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(std::all_of(said.begin(), said.end(), [](auto& s) { return s == "First"; }))
        << "the last speech is never said";
}

TEST_F(Challenger, StopsAtOnceWhenHiddenAndStartsAfreshWhenShownAgain) {
    Settings().SetInt(Config::PP_tutorialDone, 1);
    Show(true);
    // Past the latest arrival at 7 s, yet soon enough that one which came at 4 s is still
    // speaking.
    Seconds(7.6f);
    ASSERT_TRUE(AvatarShown());
    ASSERT_TRUE(BubbleShown());
    int challenges = Sounds(Sfx::Challenger), whooshes = Sounds(Sfx::Whoosh);
    ui->PracticeLetsMatchUI();  // the let's-match menu hides it
    EXPECT_FALSE(challenger->Object().ActiveSelf());
    Seconds(40.f);
    EXPECT_EQ(Sounds(Sfx::Challenger), challenges);
    EXPECT_EQ(Sounds(Sfx::Whoosh), whooshes);

    Show(true);
    // No frame has passed since Show, so the reset must happen on activation itself.
    EXPECT_FALSE(AvatarShown()) << "a fresh cycle starts hidden";
    EXPECT_FALSE(BubbleShown());
    // 3.9 s stops just short of the earliest arrival at 4 s; with the 3.2 s below it makes 7.1 s,
    // just past the latest.
    Seconds(3.9f);
    EXPECT_FALSE(AvatarShown());
    Seconds(3.2f);
    EXPECT_TRUE(AvatarShown());
    EXPECT_EQ(Sounds(Sfx::Challenger), challenges + 1);
}

TEST_F(Challenger, PopsInFromTheEdgeAndSlidesBackOut) {
    Settings().SetInt(Config::PP_tutorialDone, 1);
    SetScreen({540, 960});
    Show(true);
    // The limit keeps a challenger that never comes from hanging the test; the ASSERT then reports
    // it.
    for (int i = 0; i < 200 && !AvatarShown(); ++i) Tick();
    ASSERT_TRUE(AvatarShown());
    // Where it stands once in, against where it is during the pop and the exit.
    const float justIn = CanvasCentre(avatar->Object()).x;
    // Gives the pop time to finish, so that home is the resting place the other positions are
    // measured from.
    Seconds(0.6f);
    const float home = CanvasCentre(avatar->Object()).x;
    EXPECT_LT(justIn, home - 100.f) << "it comes in from the left edge";
    // The bubble closes before the avatar moves off, which makes its closing the start of the
    // exit. At 0.3 s the slide is under way with the avatar still active; by 0.8 s it is gone.
    for (int i = 0; i < 200 && BubbleShown(); ++i) Tick();
    ASSERT_TRUE(AvatarShown());
    Seconds(0.3f);
    ASSERT_TRUE(AvatarShown());
    EXPECT_LT(CanvasCentre(avatar->Object()).x, home - 50.f) << "it leaves the way it came";
    Seconds(0.5f);
    EXPECT_FALSE(AvatarShown());
    // The next appearance pops in again from the edge.
    for (int i = 0; i < 200 && !AvatarShown(); ++i) Tick();
    ASSERT_TRUE(AvatarShown());
    // Fails if the second appearance starts from the resting place instead of the edge.
    EXPECT_LT(CanvasCentre(avatar->Object()).x, home - 100.f);
    // A press on it takes the challenge, not the stick.
    Seconds(0.6f);
    const platform::Vec2 on = CanvasCentre(avatar->Object());
    const platform::UiNode* hit = engine.Service<platform::UiSystem>().HitTest(on);
    ASSERT_NE(hit, nullptr);
    // The button must sit on the very object that was hit, so a graphic lying over it would fail
    // here.
    auto* accept = hit->object->Get<platform::Button>();
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->onClick, "PracticeLetsMatchUI");
}

}  // namespace
}  // namespace hr::test
