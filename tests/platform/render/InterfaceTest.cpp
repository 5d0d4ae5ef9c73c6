/*
 * Checks the interface from rectangle arithmetic up to drawn pixels. Small helpers build scene
 * objects with RectLayout components; the tests then ask ui::Place and ui::Layout for rectangles,
 * feed presses and typing straight into UiSystem, or draw a frame and look for ink. Layout values
 * are in reference units of a 1080 x 1920 screen with y running up, so on a screen of that size
 * units and pixels are equal. Only the drawing test needs a graphics context, which it gets from
 * GlFixture along with its engine and pixels.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "render/GlFixture.h"

namespace hr::platform {
namespace {

// Sets neither anchors nor pivot, so the widget keeps RectLayout's defaults. The numbers in the
// tests rely on these being the centre, which makes `position` the offset from the parent's middle
// to the widget's middle.
SceneObject& Widget(Scene& s, const char* name, Vec2 position, Vec2 size,
                    Transform* parent = nullptr) {
    auto& o = s.CreateObject(name, parent);
    auto& l = o.AddComponent<RectLayout>();
    l.position = position;
    l.size = size;
    return o;
}

// The anchors span the whole parent, here the screen, so the canvas fills it whatever its `size`
// holds.
SceneObject& Canvas(Scene& s) {
    auto& c = s.CreateObject("Canvas");
    auto& l = c.AddComponent<RectLayout>();
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    return c;
}

TEST(Interface, LayoutsFollowAnchorsPivotAndParent) {
    UiRect screen{{0, 0}, {540, 960}};  // half the reference size
    const float k = ui::Scale(screen.max);
    EXPECT_FLOAT_EQ(k, 0.5f);
    // Place scales position and size by k but takes anchors as shares of the parent. In the first
    // row the anchor is at (270, 480) and the size becomes 100 x 50; the centred pivot puts half
    // on each side, giving 220 to 320 and 455 to 505. In the last row x is stretched and ignores
    // the width of 50, while y starts at 30 * 0.5 = 15 and is 200 * 0.5 = 100 high.
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect want;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{220, 455}, {320, 505}}},
        {{0, 0}, {0, 0}, {0, 0}, {40, 20}, {200, 100}, {{20, 10}, {120, 60}}},
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, {{440, 910}, {540, 960}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {999, 999}, {{0, 0}, {540, 960}}},  // stretched
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {50, 200}, {{0, 15}, {540, 115}}},    // a bottom bar
    };
    for (const Case& c : cases) {
        RectLayout l;
        l.anchorMin = c.anchorMin;
        l.anchorMax = c.anchorMax;
        l.pivot = c.pivot;
        l.position = c.position;
        l.size = c.size;
        UiRect r = ui::Place(l, screen, k);
        EXPECT_NEAR(glm::distance(r.min, c.want.min), 0.f, 1e-3f) << r.min.x << "," << r.min.y;
        EXPECT_NEAR(glm::distance(r.max, c.want.max), 0.f, 1e-3f) << r.max.x << "," << r.max.y;
    }

    // A child is placed inside its parent's rectangle.
    Engine engine;
    Scene& s = engine.GetScene();
    auto& panel = Widget(s, "Panel", {0, 0}, {400, 400}, &Canvas(s).GetTransform());
    auto& corner = Widget(s, "Corner", {0, 0}, {100, 100}, &panel.GetTransform());
    // The panel covers (170, 380) to (370, 580) on this screen, so a child anchored and pivoted at
    // the lower left starts at (170, 380). Measured from the screen it would start at (0, 0).
    corner.Get<RectLayout>()->anchorMin = corner.Get<RectLayout>()->anchorMax = {0, 0};
    corner.Get<RectLayout>()->pivot = {0, 0};
    std::vector<UiNode> nodes;
    ui::Layout(s, {540, 960}, nodes);
    // Parents come ahead of their children: canvas, panel, corner. The test must stop here on a
    // wrong count, because nodes[2] is read next.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].object, &corner);
    EXPECT_NEAR(glm::distance(nodes[2].rect.min, Vec2(170, 380)), 0.f, 1e-3f);
}

TEST(Interface, AClickFiresTheTopmostButtonItLandsOnOnly) {
    Engine engine;
    Scene& s = engine.GetScene();
    UiSystem& ui = engine.Service<UiSystem>();  // 1080 x 1920: reference units are pixels
    auto& canvas = Canvas(s);
    int lowClicks = 0, topClicks = 0, lockedClicks = 0;
    // In pixels the low button spans x 140 to 540 and the top one 440 to 640, both from y 860 to
    // 1060. A press at (490, 980) is inside both, one at (240, 960) inside the low one alone.
    auto& low = Widget(s, "Low", {-200, 0}, {400, 200}, &canvas.GetTransform());
    low.AddComponent<Button>().handler = [&] { ++lowClicks; };
    // Later siblings draw on top: this one covers the low button's right half.
    auto& top = Widget(s, "Top", {0, 0}, {200, 200}, &canvas.GetTransform());
    top.AddComponent<Image>().color = {1, 0, 0, 1};
    auto& label = Widget(s, "Label", {0, 0}, {100, 50}, &top.GetTransform());
    label.AddComponent<Image>().color = {1, 1, 1, 1};  // a click on it reaches its button
    top.AddComponent<Button>().handler = [&] { ++topClicks; };
    auto& group = s.CreateObject("Locked", &canvas.GetTransform());
    group.AddComponent<GroupAlpha>().interactable = false;
    auto& locked = Widget(s, "LockedButton", {0, 600}, {300, 200}, &group.GetTransform());
    locked.AddComponent<Button>().handler = [&] { ++lockedClicks; };

    const Vec2 centre(540, 960);
    struct Case {
        const char* what;
        Vec2 down, up;
        int low, top, locked;
    } cases[] = {
        {"inside the low button", centre + Vec2(-300, 0), centre + Vec2(-300, 0), 1, 0, 0},
        {"where the top one covers it", centre + Vec2(-50, 20), centre + Vec2(-50, 20), 0, 1, 0},
        {"on the top button's label", centre, centre, 0, 1, 0},
        {"outside both", centre + Vec2(-300, 400), centre + Vec2(-300, 400), 0, 0, 0},
        {"let go off the button", centre + Vec2(-300, 0), centre + Vec2(-300, 500), 0, 0, 0},
        {"under a group that is not interactable", centre + Vec2(0, 600), centre + Vec2(0, 600), 0,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handlers hold these counters by reference, so clearing them here makes each row
        // count from zero.
        lowClicks = topClicks = lockedClicks = 0;
        bool taken = ui.PointerDown(1, c.down);
        ui.PointerUp(1, c.up);
        EXPECT_EQ(lowClicks, c.low);
        EXPECT_EQ(topClicks, c.top);
        EXPECT_EQ(lockedClicks, c.locked);
        // A press on a button counts as taken even when the release misses it and no click
        // follows. Under the locked group the press is not taken at all, unlike the one on the
        // button switched off by its own flag below. The string_view compares text, where == on
        // two char pointers would compare addresses.
        EXPECT_EQ(taken, c.low + c.top > 0 || std::string_view(c.what) == "let go off the button");
    }
    // A button that is not interactable takes the press but does nothing.
    top.Get<Button>()->interactable = false;
    topClicks = 0;
    EXPECT_TRUE(ui.PointerDown(1, centre));
    ui.PointerUp(1, centre);
    EXPECT_EQ(topClicks, 0);
}

TEST(Interface, InputFieldsTakeTypingWithinTheirLimitAndSlidersFollowTheDrag) {
    Engine engine;
    Scene& s = engine.GetScene();
    UiSystem& ui = engine.Service<UiSystem>();
    auto& canvas = Canvas(s);
    auto& name = Widget(s, "Name", {0, 300}, {600, 100}, &canvas.GetTransform());
    auto& field = name.AddComponent<InputField>();
    field.characterLimit = 8;
    auto& bar = Widget(s, "Volume", {0, -300}, {800, 60}, &canvas.GetTransform());
    auto& slider = bar.AddComponent<Slider>();
    slider.interactable = true;
    slider.maxValue = 10.f;

    ui.TypeText("ignored");  // nothing has focus
    EXPECT_FALSE(ui.WantsTextInput());
    // The field's middle: 960 + 300 = 1260. Focus stays after the release, so typing needs no held
    // pointer.
    ui.PointerDown(1, {540, 1260});
    ui.PointerUp(1, {540, 1260});
    ASSERT_EQ(ui.Focused(), &field);
    ui.TypeText("Rim ");
    // Four characters are in and six more arrive; the first four of them fit the limit of 8 and
    // the rest are dropped.
    ui.TypeText("Queen!");
    EXPECT_EQ(field.text, "Rim Quee");
    ui.Backspace();
    ui.Backspace();
    // Six characters remain after the two deletions, so two of these three letters fit. The result
    // has 8 letters but 9 bytes; a limit counted in bytes would stop after the first letter.
    ui.TypeText("\xc3\xa9t\xc3\xa9");  // two-byte letters count once each
    EXPECT_EQ(field.text, "Rim Qu\xc3\xa9t");
    ui.PointerDown(1, {100, 100});  // elsewhere: editing ends
    ui.PointerUp(1, {100, 100});
    EXPECT_FALSE(ui.WantsTextInput());

    // The bar is 800 wide and starts at x = 540 - 400 = 140. The press alone sets the value: 200 /
    // 800 of the range up to 10 is 2.5.
    ui.PointerDown(2, {140 + 200, 660});  // a quarter along the bar
    EXPECT_NEAR(slider.value, 2.5f, 1e-3f);
    // The drag goes on outside the bar and even off the screen; (2000 - 140) / 800 is above 1 and
    // is held at the maximum.
    ui.PointerMove(2, {2000, 660});  // past its end
    EXPECT_FLOAT_EQ(slider.value, 10.f);
    ui.PointerUp(2, {2000, 660});
}

class InterfaceDrawing : public test::GlFixture {};

TEST_F(InterfaceDrawing, ALabelInksItsOwnRectangleByItsAlignment) {
    Scene& s = engine.GetScene();
    auto& canvas = Canvas(s);
    auto& label = Widget(s, "Label", {0, 0}, {1000, 300}, &canvas.GetTransform());
    auto& text = label.AddComponent<Text>();
    text.fontSize = 120.f;
    text.color = {1, 0.85f, 0.2f, 1};
    Frame();
    // A copy of the frame drawn before any text is set. Later frames replace `pixels`, and ink is
    // whatever differs from this copy.
    std::vector<uint8_t> blank = pixels;
    // The label's rectangle on this target: 1000 x 300 reference units, centred.
    const float k = ui::Scale({kWidth, kHeight});
    const UiRect r{{kWidth / 2.f - 500 * k, kHeight / 2.f - 150 * k},
                   {kWidth / 2.f + 500 * k, kHeight / 2.f + 150 * k}};

    // The ranges meet only at their ends, so a label that ignored its alignment could not satisfy
    // all three.
    struct Case {
        TextAlign align;
        float lo, hi;  // where the ink's centre may fall, as a share of the rectangle's width
    } cases[] = {{TextAlign::Left, 0.f, 0.4f},
                 {TextAlign::Center, 0.4f, 0.6f},
                 {TextAlign::Right, 0.6f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        text.text = "DUNK";
        text.alignment = c.align;
        Frame();
        int inside = 0, outside = 0;
        float sumX = 0.f;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Interface y runs up while the rows of `pixels` start at the top, so y = 0 reads
                // the last row. Each pixel takes four bytes.
                size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                // Red and blue are compared; the bytes widen to int first, so a drop in value
                // gives a negative difference and not a wrapped one.
                if (std::abs(pixels[i] - blank[i]) + std::abs(pixels[i + 2] - blank[i + 2]) < 30)
                    continue;
                // The soft shadow may reach a few pixels out.
                UiRect grown{r.min - Vec2(6), r.max + Vec2(6)};
                if (grown.Contains({x + 0.5f, y + 0.5f})) {
                    ++inside;
                    sumX += static_cast<float>(x) + 0.5f;
                } else {
                    ++outside;
                }
            }
        EXPECT_GT(inside, 200);
        EXPECT_EQ(outside, 0);
        // The mean x of the ink as a share of the rectangle's width: ink centred a quarter of the
        // way along gives 0.25. The max avoids dividing by zero when nothing was drawn, since the
        // check on `inside` does not end the test.
        float share = (sumX / static_cast<float>(std::max(inside, 1)) - r.min.x) / r.Size().x;
        EXPECT_GE(share, c.lo);
        EXPECT_LE(share, c.hi);
    }
}

}  // namespace
}  // namespace hr::platform
