/*
 * Checks the in-match HUD frame by frame: the staggered reveal, the slam dunk bar, the clock, and
 * the points label that flies to the scorer's total. Tests raise the same bus events as a match
 * would, step frames of kFrame seconds and read the scene objects back after each step, so timing
 * and intermediate states are checked as well as the end result. A match start zeroes the scores
 * and sets the bar moving, so tests that need a settled HUD call StartMatch first and put their
 * own values in afterwards. Positions are compared in screen pixels, and several tests repeat on
 * different screen shapes because the canvas scales with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "platform/ui/UiLayout.h"
#include "ui/PointTextController.h"
#include "ui/UiScene.h"

namespace hr {
namespace {

using platform::Vec2;
using platform::Vec3;

// The bar drains only from two seconds after GamePlaySetup, so StartMatch waits three; a test that
// set the bar earlier would have its value overwritten. Glow reads the object's own flag, which
// does not depend on whether the bar around it is shown.
class Hud : public test::UiScene {
protected:
    platform::Slider& Bar() { return *ui->slamDunkSlider; }
    bool Glow() { return At("HUD/SlamDunkBar/Glow").ActiveSelf(); }
    // A match under way: the HUD is in and the bar has drained.
    void StartMatch() {
        ui->GamePlaySetup();
        Seconds(3.f);
    }
};

TEST_F(Hud, MatchStartZeroesTheScoresAndRevealsTheHudOneByOne) {
    // Leftovers from an earlier match, so that the zeros below must come from the setup. They are
    // expected at once, before any frame has run.
    TextAt("HUD/PlayerScore/Score").text = "7";
    TextAt("HUD/OppScore/Score").text = "9";
    ui->GamePlaySetup();
    EXPECT_EQ(TextAt("HUD/PlayerScore/Score").text, "0");
    EXPECT_EQ(TextAt("HUD/OppScore/Score").text, "0");
    EXPECT_TRUE(Shown("HUD/Joystick"));
    EXPECT_FALSE(Shown("Points"));

    const std::vector<platform::SceneObject*>& hud = ui->gameplayUIElements;
    ASSERT_GE(hud.size(), 2u);
    // Frames of 0.05 s: the first element at 1 s, then one every 0.2 s.
    const int last = 20 + 4 * static_cast<int>(hud.size());
    // The check runs before the tick, so frame is the number of ticks already done. Element 0 is
    // due at frame 20, element 1 at 24, element 2 at 28, and the loop goes on four frames past the
    // last one. Each frame looks at every element, so one that comes early or goes off again is
    // caught too.
    for (int frame = 0; frame <= last; ++frame) {
        for (size_t i = 0; i < hud.size(); ++i)
            EXPECT_EQ(hud[i]->ActiveSelf(), frame >= 20 + 4 * static_cast<int>(i))
                << hud[i]->name << " at frame " << frame;
        Tick();
    }
}

TEST_F(Hud, MatchStartFillsTheBarThenDrainsItAfterTwoSecondsAtSpeedSeven) {
    // A partly filled bar with its glow on shows that the setup itself fills the bar and clears
    // the effect, both without waiting for a frame.
    Bar().value = 1.f;
    At("HUD/SlamDunkBar/Glow").SetActive(true);
    ui->GamePlaySetup();
    EXPECT_EQ(Bar().maxValue, 3.f);
    EXPECT_EQ(Bar().value, 3.f);
    EXPECT_FALSE(Glow());
    // 39 frames are 1.95 s, just short of the delay; the next tick completes two seconds and
    // already takes the first step.
    Tick(39);
    EXPECT_EQ(Bar().value, 3.f) << "drained before the ball is in play";
    Tick();
    // With frames of 0.05 s the first step takes 7 × 0.05 = 0.35 of the distance, so 3 drops to
    // 1.95.
    EXPECT_NEAR(Bar().value, 3.f * (1.f - 7.f * kFrame), 1e-4f);
    float previous = Bar().value;
    for (int i = 0; i < 40 && Bar().value > 0.f; ++i) {
        Tick();
        EXPECT_LT(Bar().value, previous);
        previous = Bar().value;
    }
    // Exact on purpose: if every step only kept 0.65 of the value, the bar would still be slightly
    // above zero after 40 of them. It has to land on its target.
    EXPECT_EQ(Bar().value, 0.f);
    EXPECT_FALSE(Glow());
}

TEST_F(Hud, NewBarTargetReplacesTheRunningOne) {
    // In the second case 10 frames are only half of the first target's one-second delay. If that
    // target survived, it would wake later and pull the bar towards 3, past the second target of
    // 2.
    struct Case {
        float firstDelay;
        int framesBetween;
        float secondTarget;
    } cases[] = {
        {0.f, 3, 1.f},   // the bar is on its way up to full
        {1.f, 10, 2.f},  // the first target still waits out its delay
    };
    StartMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.firstDelay << ", then " << c.secondTarget);
        Bar().value = 0.f;
        bus().OnSlamDunkSlider.Raise(c.firstDelay, 3.f, Config::slamDunkSliderGoalSpeed);
        Tick(c.framesBetween);
        ASSERT_LT(Bar().value, 3.f);
        // The bar may already be above the new target when it is replaced, so the limit is the
        // higher of the two. Any climb beyond it means the old target is still pulling.
        float top = std::max(Bar().value, c.secondTarget);
        bus().OnSlamDunkSlider.Raise(0.f, c.secondTarget, Config::slamDunkSliderGoalSpeed);
        // 80 frames are four seconds, long enough for a first target that was not cancelled to
        // outlast its delay and show itself.
        for (int i = 0; i < 80; ++i) {
            Tick();
            EXPECT_LE(Bar().value, top);
            EXPECT_FALSE(Glow());
        }
        EXPECT_EQ(Bar().value, c.secondTarget);
    }
}

TEST_F(Hud, BarStaysInRangeAndItsEffectChangesOnlyAtTheEnds) {
    // Targets outside 0 to 3 settle at the nearer end, so 5 ends at 3 and -2 at 0. Only reaching
    // an end switches the glow, on at full and off at empty; stopping at 1.5 keeps whatever was
    // there, which is why that target appears with the glow both on and off.
    struct Case {
        float from;
        bool glowBefore;
        float target;
        float settles;
        bool glowAfter;
    } cases[] = {
        {0.f, false, 3.f, 3.f, true},   // full
        {3.f, true, 0.f, 0.f, false},   // empty
        {0.f, false, 5.f, 3.f, true},   // stops at full
        {3.f, true, -2.f, 0.f, false},  // stops at empty
        {3.f, true, 1.5f, 1.5f, true},  // between: left alone
        {0.f, false, 1.5f, 1.5f, false}, {1.f, true, 2.f, 2.f, true}, {2.f, false, 1.f, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.target);
        Bar().value = c.from;
        At("HUD/SlamDunkBar/Glow").SetActive(c.glowBefore);
        At("HUD/SlamDunkBar/Ready").SetActive(c.glowBefore);
        // Switched off first, so that finding it on at the end means this very target replayed it.
        // That is expected for every target, including those that stop between the ends.
        At("HUD/SlamDunkBar/HandleFlash").SetActive(false);
        bus().OnSlamDunkSlider.Raise(0.f, c.target, Config::slamDunkSliderGoalSpeed);
        for (int i = 0; i < 60; ++i) {
            Tick();
            EXPECT_GE(Bar().value, 0.f);
            EXPECT_LE(Bar().value, 3.f);
            // Until the bar has settled the glow must keep its old state; the frame on which it
            // lands is left to the checks after the loop.
            if (Bar().value != c.settles) {
                EXPECT_EQ(Glow(), c.glowBefore) << "touched on the way";
            }
        }
        EXPECT_EQ(Bar().value, c.settles);
        EXPECT_EQ(Glow(), c.glowAfter);
        EXPECT_EQ(At("HUD/SlamDunkBar/Ready").ActiveSelf(), c.glowAfter)
            << "the bar's word shows exactly while the glow does";
        EXPECT_TRUE(At("HUD/SlamDunkBar/HandleFlash").ActiveSelf()) << "handle flash not replayed";
    }
}

TEST_F(Hud, ClockLabelTakesColourAndSizeFromTheTimeLeft) {
    // The timer alone picks colour and size, and the text is passed through unchanged. Exactly 10
    // already belongs to the second band and exactly 0 to the third, while 11 is still in the
    // first.
    struct Case {
        const char* text;
        float timer;
        size_t colour;
        float fontSize;
    } cases[] = {
        {"01 : 30", 90.f, 0, 50.f}, {"00 : 11", 11.f, 0, 50.f}, {"10.0", 10.f, 1, 60.f},
        {"9.9", 9.9f, 1, 60.f},     {"0.1", 0.1f, 1, 60.f},     {"Time Over", 0.f, 2, 40.f},
    };
    // Three distinct colours are a precondition: if two were equal, the comparison below could not
    // tell a wrong band from the right one.
    ASSERT_EQ(ui->playTimeColors.size(), 3u);
    ASSERT_NE(ui->playTimeColors[0], ui->playTimeColors[1]);
    ASSERT_NE(ui->playTimeColors[1], ui->playTimeColors[2]);
    ASSERT_NE(ui->playTimeColors[0], ui->playTimeColors[2]);
    platform::Text& clock = TextAt("HUD/Clock/Time");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bus().OnSetPlayTime.Raise(c.text, c.timer);
        EXPECT_EQ(clock.text, c.text);
        EXPECT_EQ(clock.color, ui->playTimeColors[c.colour]);
        EXPECT_EQ(clock.fontSize, c.fontSize);
    }
}

TEST_F(Hud, PointsLabelStartsAtTheScreenCentreAtTheScoresHeight) {
    enum Where { below, inside, above };
    struct Case {
        Vec3 pos;
        Where where;
    } cases[] = {
        {{0.f, 3.05f, 6.f}, inside},  // at the far hoop
        {{-3.f, 0.f, 2.f}, inside},   // a lay-up off to the left
        {{4.f, 2.f, -2.f}, inside},   // near the camera, to the right
        {{0.f, -30.f, 8.f}, below},  {{0.f, 40.f, 8.f}, above},
    };
    StartMatch();
    // The reference canvas, a tall phone, the desktop window and a landscape window.
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(1080, 2340), Vec2(540, 960), Vec2(960, 540)}) {
        SetScreen(screen);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y << " screen, at "
                                            << c.pos.x << ", " << c.pos.y << ", " << c.pos.z);
            // The label belongs 1.2 units above the scoring position. The height is projected anew
            // for each screen because the camera's view can change with its shape.
            float y = camera->WorldToViewportPoint(c.pos + Vec3(0.f, 1.2f, 0.f)).y;
            // Guards the table itself: if the camera moved, a row meant to test a limit could slip
            // inside the range and test nothing.
            ASSERT_EQ(y < 0.15f ? below : y > 0.85f ? above : inside, c.where);
            bus().OnSetScore.Raise(c.pos, {2, 2}, {true, false, false});
            ASSERT_TRUE(Shown("Points/Label"));
            Vec2 at = CanvasCentre(At("Points/Label"));
            // Only the height follows the score; sideways the label stays centred, even for the
            // shots at x = -3 and x = 4.
            EXPECT_NEAR(at.x, 0.5f * screen.x, 0.05f);
            // The height is kept between 15% and 85% of the screen, so on 1920 pixels a score far
            // below is shown at 288 and one far above at 1632.
            EXPECT_NEAR(at.y, std::clamp(y, 0.15f, 0.85f) * screen.y, 0.05f);
        }
    }
}

TEST_F(Hud, BadgesFollowTheGoldenAndFireBallFlags) {
    struct Case {
        int points;
        bool golden, fireBall;
    } cases[] = {{2, false, false}, {4, true, false}, {3, false, true}, {10, true, true}};
    StartMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.points << " golden " << c.golden << " fire " << c.fireBall);
        // The pairs are {points, new total} and {player scored, golden, fire ball}. No frame runs
        // between the cases, so a badge left by the previous score has to be cleared by this event
        // itself: the fire ball case follows the golden one and must hide the double badge.
        bus().OnSetScore.Raise(Vec3(0.f, 3.f, 6.f), {c.points, 20}, {true, c.golden, c.fireBall});
        EXPECT_EQ(Shown("Points/Double"), c.golden);
        EXPECT_EQ(Shown("Points/Perfect"), c.fireBall);
        EXPECT_NE(TextAt("Points/Label").text.find(std::to_string(c.points)), std::string::npos)
            << TextAt("Points/Label").text;
    }
}

TEST_F(Hud, PointsLabelFliesToTheScorersLabelWhichThenShowsTheTotal) {
    struct Case {
        bool player;
        Vec2 screen;
    } cases[] = {
        {true, {1080, 1920}},
        {false, {1080, 1920}},
        {true, {1080, 2340}},
        {false, {960, 540}},
    };
    for (const Case& c : cases) {
        const char* to = c.player ? "HUD/PlayerScore/Score" : "HUD/OppScore/Score";
        const char* other = c.player ? "HUD/OppScore/Score" : "HUD/PlayerScore/Score";
        SCOPED_TRACE(testing::Message() << to << " on " << c.screen.x << " x " << c.screen.y);
        SetScreen(c.screen);
        StartMatch();
        // Two scores in a row: the label has to come home between them.
        for (std::array<int, 2> pointScore : {std::array<int, 2>{3, 3}, {2, 5}}) {
            SCOPED_TRACE(pointScore[1]);
            // A match start resets both scores, so this is "0" for the first score and "3" for the
            // second.
            const std::string before = TextAt(to).text;
            const double start = engine.GetTime().GameTimeExact();
            bus().OnSetScore.Raise(Vec3(0.f, 3.f, 6.f), pointScore, {c.player, false, false});
            platform::SceneObject& label = points->pointText->Object();
            // Measured before any tick, this is the place where the label must stay until it takes
            // off.
            const Vec2 home = CanvasCentre(label);
            int flying = 0;
            float distance = 1e9f;
            double arrived = -1.0;
            for (int i = 0; i < 100; ++i) {
                Tick();
                double t = engine.GetTime().GameTimeExact() - start;
                // The points group going inactive marks the arrival; from that frame on the total
                // may change, so the checks below no longer apply.
                if (!Shown("Points")) {
                    arrived = t;
                    break;
                }
                EXPECT_EQ(TextAt(to).text, before) << "total shown before the label arrived";
                Vec2 at = CanvasCentre(label);
                // Until go is set the label must rest at home. Seeing it unset again after flying
                // frames were counted would mean an interrupted flight, and waiting more than a
                // frame beyond showTime would mean it never started.
                if (!points->go) {
                    EXPECT_EQ(flying, 0) << "stopped on the way";
                    EXPECT_LT(t, points->showTime + kFrame + 1e-3) << "never took off";
                    EXPECT_NEAR(glm::length(at - home), 0.f, 0.05f) << "moved before it flew";
                    continue;
                }
                EXPECT_GE(t, points->showTime - 1e-3) << "flew before it was seen";
                // It takes off after this frame's steps: still where it was shown.
                if (flying == 0) {
                    EXPECT_NEAR(glm::length(at - home), 0.f, 0.05f) << "jumped at take-off";
                }
                float d = glm::length(CanvasCentre(At(to)) - at);
                // The distance must shrink on every flying frame; the huge starting value lets the
                // first one pass.
                EXPECT_LT(d, distance);
                distance = d;
                ++flying;
            }
            // arrived stays at -1 if the label is still up after 100 frames, so a flight that
            // never ends fails here too.
            ASSERT_GE(arrived, points->showTime);
            EXPECT_GE(flying, 3) << "the flight is too short to be seen";
            EXPECT_EQ(TextAt(to).text, std::to_string(pointScore[1]));
            EXPECT_EQ(TextAt(other).text, "0");
            EXPECT_TRUE(Shown(to));
            EXPECT_FALSE(points->go);
            // The scene path must lead to the same object as before the flight, or the next score
            // would not find its label.
            EXPECT_EQ(&At("Points/Label"), &label) << "the label did not come home";
        }
    }
}

TEST(PointsBoxes, MeetOnlyWhereTheyCoverEachOther) {
    // Boxes are given by centre and full size. Two of width 100 meet while their centres are less
    // than 50 + 50 apart, so 99 meets and 101 does not. In the last row they overlap sideways, but
    // 51 is more than the 25 + 25 of the heights: both axes have to overlap.
    struct Case {
        Vec2 a, sizeA, b, sizeB;
        bool meet;
    } cases[] = {
        {{0, 0}, {100, 50}, {0, 0}, {10, 10}, true},      // one inside the other
        {{0, 0}, {100, 50}, {99, 0}, {100, 50}, true},    // side by side, overlapping by 1
        {{0, 0}, {100, 50}, {101, 0}, {100, 50}, false},  // side by side, 1 apart
        {{0, 0}, {100, 50}, {60, 51}, {100, 50}, false},  // above, apart
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxesMeet(c.a, c.sizeA, c.b, c.sizeB), c.meet) << c.b.x << ", " << c.b.y;
}

// "+3" landing on "2" reads "+32" for a moment, "+3" on "0" reads "+30".
TEST_F(Hud, PointsLabelNeverStandsOnTheOldTotal) {
    struct Case {
        bool player;
        int points, before;
        Vec2 screen;
    } cases[] = {
        {true, 3, 2, {1080, 1920}},   {false, 3, 0, {1080, 1920}}, {true, 5, 27, {540, 960}},
        {false, 2, 41, {1080, 2340}}, {true, 2, 9, {960, 540}},
    };
    for (const Case& c : cases) {
        const char* to = c.player ? "HUD/PlayerScore/Score" : "HUD/OppScore/Score";
        SCOPED_TRACE(testing::Message() << "+" << c.points << " onto " << c.before << " at "
                                        << c.screen.x << " x " << c.screen.y);
        SetScreen(c.screen);
        StartMatch();
        platform::Text& total = TextAt(to);
        // Set after StartMatch, which would otherwise reset it to zero.
        total.text = std::to_string(c.before);
        bus().OnSetScore.Raise(Vec3(0.f, 3.f, 6.f), {c.points, c.before + c.points},
                               {c.player, false, false});
        platform::Text& label = *points->pointText;
        EXPECT_EQ(label.text, "+" + std::to_string(c.points));
        // Text sizes are in canvas units while the centres are in screen pixels, so the sizes need
        // this factor before the two can be compared.
        const float scale = platform::ui::Scale(Screen());
        int shown = 0;
        // The check comes before the tick, so the label's first position counts as well. Both
        // texts and the label's own scale are read again each frame because they can change during
        // the flight.
        for (int i = 0; i < 200 && Shown("Points"); ++i, ++shown) {
            Vec2 mine =
                InkSize(label.text, label.fontSize) * scale * label.GetTransform().LocalScale().x;
            Vec2 theirs = InkSize(total.text, total.fontSize) * scale;
            EXPECT_FALSE(
                BoxesMeet(CanvasCentre(label.Object()), mine, CanvasCentre(At(to)), theirs))
                << "\"" << label.text << "\" over \"" << total.text << "\" after " << i
                << " frames";
            Tick();
        }
        EXPECT_FALSE(Shown("Points")) << "still flying";
        // Without enough visible frames the overlap check would pass without having tested a
        // flight.
        EXPECT_GT(shown, 10);
        EXPECT_EQ(total.text, std::to_string(c.before + c.points));
    }
}

TEST_F(Hud, NameLabelsFollowWhetherOnlinePlayIsOpen) {
    struct Case {
        bool onlineOpen;
        const char* player;
        const char* opponent;
    } cases[] = {{false, "", ""}, {true, "Ann", "Username"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onlineOpen);
        // Placeholder text in both labels makes one that the setup leaves alone fail, also where
        // the expected name is empty.
        TextAt("HUD/PlayerScore/Name").text = "old";
        TextAt("HUD/OppScore/Name").text = "old";
        Settings().SetString(Config::PP_Username, "Ann");
        // With the key deleted online play counts as closed and both names are blank, even though
        // a user name is stored.
        if (c.onlineOpen)
            Settings().SetInt(Config::PP_MultiplayerOpen, 1);
        else
            Settings().DeleteKey(Config::PP_MultiplayerOpen);
        ui->GamePlaySetup();
        EXPECT_EQ(TextAt("HUD/PlayerScore/Name").text, c.player);
        EXPECT_EQ(TextAt("HUD/OppScore/Name").text, c.opponent);
    }
}

}  // namespace
}  // namespace hr
