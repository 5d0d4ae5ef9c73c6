/*
 * Checks how a character's pose and look are chosen, first the pose draw alone and then the choice
 * panel on the shipped interface. The panel tests share a fixture that sets the number of looks,
 * opens the panel and lets a second pass. They change the choice by clicks or direct calls and
 * then compare the stored index, the avatar's state and the parts that really show on the model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "characters/CharacterTypeController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "platform/core/Random.h"
#include "ui/SelectCharacterController.h"
#include "ui/UIAvatarController.h"
#include "ui/UICharacterController.h"
#include "ui/UiScene.h"

namespace hr::test {
namespace {

// The look whose parts all show on a model.
int VisibleLook(const CharacterTypeController& c) {
    for (size_t i = 0; i < c.characterTypes.size(); ++i) {
        const auto& parts = c.characterTypes[i].gameObjects;
        // A look without parts is passed over, since all_of is true for an empty range and would
        // report it as shown. The first look with all its parts active wins; a look with one part
        // hidden does not count.
        if (!parts.empty() && std::all_of(parts.begin(), parts.end(),
                                          [](auto* o) { return o->IsActiveInHierarchy(); }))
            return static_cast<int>(i);
    }
    return -1;
}

TEST(PoseDraw, NeverRepeatsAndNeverDrawsTheSpare) {
    // The fixed seed gives the same draws on each run, so the check that every allowed pose turned
    // up cannot fail by chance.
    platform::Random::Seed(7);
    struct Case {
        int count;
        std::set<int> allowed;
    } cases[] = {
        {5, {0, 1, 2, 3}},  // the shipped list: four poses and a spare
        {3, {0, 1}},        // two to alternate between
        {2, {0}},           // too few to change: the first is kept
        {1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        int prev = -1;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            int pose = DrawPose(c.count, prev);
            EXPECT_TRUE(c.allowed.count(pose)) << pose;
            // With a count of 2 or 1 a single pose is allowed and has to repeat. With 3 the choice
            // is between 0 and 1, so the draws must alternate.
            if (c.count >= 3) {
                EXPECT_NE(pose, prev);
            }
            seen.insert(pose);
            prev = pose;
        }
        // The loop has shown that nothing else is drawn; this shows that each allowed pose does
        // come up.
        EXPECT_EQ(seen, c.allowed);
    }
}

// The let's-match panel's character choice on the shipped interface, six looks.
class CharacterChoice : public UiScene {
protected:
    CharacterChoice() {
        // Set before the panel opens. With six looks the indices run from 0 to 5, which is where
        // the arrows have to wrap.
        GlobalVariables::characterTypeCount = 6;
        select = root->FindInChildren<SelectCharacterController>(true);
        avatar = select->uIAvatarController;
        ui->PracticeLetsMatchUI();
        Seconds(1.f);
    }
    SelectCharacterController* select = nullptr;
    UIAvatarController* avatar = nullptr;
};

TEST_F(CharacterChoice, ArrowsWrapRoundAndStoreTheChoice) {
    struct Case {
        int from;
        const char* arrow;
        int to;
    } cases[] = {
        {5, "Next", 0},      // past the last look
        {0, "Previous", 5},  // below the first
        {2, "Next", 3},
        {3, "Previous", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.arrow);
        GlobalVariables::playerCharacterInd = c.from;
        // Cleared so that the comparison at the end demands exactly one sound from this click.
        journal.sounds.clear();
        ButtonAt(std::string("LetsMatch/Panel/CharacterSelect/") + c.arrow).Click();
        EXPECT_EQ(GlobalVariables::playerCharacterInd, c.to);
        // The default of -1 would give away a choice that was never stored.
        EXPECT_EQ(Settings().GetInt(Config::PP_selectedPlayerInd, -1), c.to);
        EXPECT_NE(GlobalVariables::npcCharacterInd, c.to);
        ASSERT_TRUE(avatar->Object().IsActiveInHierarchy());
        EXPECT_EQ(avatar->ShownLook(), c.to);
        // ShownLook is what the avatar reports; this looks at the model's parts themselves.
        EXPECT_EQ(VisibleLook(*avatar->characterTypeController), c.to);
        EXPECT_EQ(journal.sounds, std::vector<int>{static_cast<int>(Sfx::NetSwish)});
    }
}

TEST_F(CharacterChoice, EachShowingTakesANewPoseWithTheBallOnlyWhereHeld) {
    UICharacterController* poses = avatar->uICharacterController;
    ASSERT_NE(poses, nullptr);
    ASSERT_GE(poses->uICharacterPoseSetup.size(), 4u);
    // The fixture has already opened the panel, so the first change is compared with the pose it
    // was showing.
    int prev = poses->prewInd;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        select->SelectCharacter(1);
        Tick();
        int now = poses->prewInd;
        EXPECT_NE(now, prev);
        // The last entry is the spare, so the highest pose drawn is the size less two: 3 in a list
        // of five.
        EXPECT_LT(now, static_cast<int>(poses->uICharacterPoseSetup.size()) - 1);
        EXPECT_FLOAT_EQ(poses->animator->GetFloat(Config::animatorPoseID), static_cast<float>(now));
        // Two poses may hold the same ball: it shows exactly when the pose on show holds it.
        const platform::SceneObject* held = poses->uICharacterPoseSetup[now].ball;
        for (const auto& pose : poses->uICharacterPoseSetup) {
            if (pose.ball) {
                EXPECT_EQ(pose.ball->IsActiveInHierarchy(), pose.ball == held) << pose.name;
            }
        }
        seen.insert(now);
        prev = now;
    }
    EXPECT_EQ(seen.size(), poses->uICharacterPoseSetup.size() - 1);
    EXPECT_FALSE(poses->basketballMeshControllers.empty());
}

TEST_F(CharacterChoice, ARigStaysOffTheCourtCamerasLayer) {
    ASSERT_NE(avatar->cam, nullptr);
    EXPECT_EQ(avatar->cam->targetTexture, avatar->renderTexture);
    EXPECT_EQ(avatar->rawImage->texture, avatar->renderTexture);
    const int layer = avatar->characterTypeController->Object().layer;
    // Exactly one bit is set, so the camera draws the rig's layer and no other. Layer 8, for
    // example, gives a mask of 256.
    EXPECT_EQ(avatar->cam->cullingMask, 1 << layer);
    // Nothing of the rig is nearer the court than the rigs' row far below it.
    EXPECT_LT(avatar->cam->GetTransform().Position().y, -100.f);
}

}  // namespace
}  // namespace hr::test
