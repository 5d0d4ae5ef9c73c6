/*
 * Checks interface pictures at three levels: the outline of an icon, the place the layout gives a
 * widget, and the pixels finally drawn. Mask turns an icon into a grid of covered cells that can
 * be compared without drawing. The layout test reads the computed nodes directly, while
 * IconDrawing renders frames through GlFixture and samples them. In the last two, a positive angle
 * about z turns counterclockwise with y pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "render/GlFixture.h"

namespace hr::platform {
namespace {

constexpr int kGrid = 32;

// Samples the centres of the cells over the square from -1 to 1; the first column is at 0.5 / 32 *
// 2 - 1 = -0.969. An unknown name fails the test but still gives a full-sized, empty mask, so
// later comparisons stay in range.
std::vector<bool> Mask(std::string_view name) {
    std::vector<bool> m;
    const auto* icon = FindIcon(name);
    EXPECT_NE(icon, nullptr) << name;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            Vec2 p((x + 0.5f) / kGrid * 2.f - 1.f, (y + 0.5f) / kGrid * 2.f - 1.f);
            m.push_back(icon && IconCovers(*icon, p));
        }
    return m;
}

// Colour-blind players tell the power-ups apart by outline alone.
TEST(Icons, ThePowerUpsDifferInShapeNotOnlyInColour) {
    const char* names[] = {"cola", "ice", "fireBall", "lighting", "rocket", "goldenBall"};
    std::vector<std::vector<bool>> masks;
    for (const char* n : names) {
        masks.push_back(Mask(n));
        int covered = 0;
        for (bool b : masks.back()) covered += b;
        // At least an eighth of the 1024 cells, so more than 128, must be covered.
        EXPECT_GT(covered, kGrid * kGrid / 8) << n << " is too thin to read";
    }
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            int differ = 0, either = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                differ += masks[a][i] != masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            // Measured against the cells that either icon covers, so empty surroundings don't
            // dilute the result. If the two cover 400 cells together, more than 120 must differ.
            EXPECT_GT(differ, either * 3 / 10) << names[a] << " and " << names[b];
        }
}

TEST(Icons, EachSwitchStateAndArrowHasItsOwnPicture) {
    const std::pair<const char*, const char*> pairs[] = {
        {"soundOn", "soundOff"}, {"crowdOn", "crowdOff"}, {"arrowLeft", "arrowRight"}};
    for (auto [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " " + b);
        // One differing cell is enough here, unlike for the power-ups.
        EXPECT_NE(Mask(a), Mask(b));
    }
    EXPECT_EQ(FindIcon("no such picture"), nullptr);
}

TEST(Interface, AWidgetTurnsWithItsParentAboutTheParentsCentre) {
    Engine engine;
    Scene& s = engine.GetScene();
    auto& canvas = s.CreateObject("Canvas");
    auto& cl = canvas.AddComponent<RectLayout>();
    // Anchored to opposite corners, the canvas fills the screen, so the holder's centre is the
    // screen's centre.
    cl.anchorMin = {0, 0};
    cl.anchorMax = {1, 1};
    auto& holder = s.CreateObject("Holder", &canvas.GetTransform());
    holder.AddComponent<RectLayout>().size = {200, 200};
    auto& arrow = s.CreateObject("Arrow", &holder.GetTransform());
    auto& al = arrow.AddComponent<RectLayout>();
    al.position = {100, 0};  // right of the holder's centre at angle 0
    al.size = {40, 40};
    struct Case {
        float degrees;
        Vec2 offset;  // of the arrow from the screen's centre, reference units
    } cases[] = {{0, {100, 0}}, {90, {0, 100}}, {180, {-100, 0}}, {270, {0, -100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The holder turns, not the arrow, so the arrow must both move around the centre and take
        // on the angle: at 90 degrees its offset (100, 0) becomes (0, 100).
        holder.GetTransform().SetLocalRotation(EulerDegrees({0.f, 0.f, c.degrees}));
        std::vector<UiNode> nodes;
        ui::Layout(s, ui::kReference, nodes);
        const UiNode* n = nullptr;
        for (const UiNode& x : nodes)
            if (x.object == &arrow) n = &x;
        ASSERT_NE(n, nullptr);
        Vec2 want = ui::kReference * 0.5f + c.offset;
        EXPECT_NEAR(n->centre.x, want.x, 1e-3f);
        EXPECT_NEAR(n->centre.y, want.y, 1e-3f);
        // Folds the difference into -pi to pi, so 270 and -90 degrees count as the same turn.
        float turn = std::remainder(n->angle - glm::radians(c.degrees), 2.f * glm::pi<float>());
        EXPECT_NEAR(turn, 0.f, 1e-4f);
    }
}

class IconDrawing : public test::GlFixture {};

// Pointing right, the indicator arrow inks the right of its square; turned, the top.
TEST_F(IconDrawing, ATurnedArrowPointsWhereItIsTurned) {
    Scene& s = engine.GetScene();
    auto& canvas = s.CreateObject("Canvas");
    auto& cl = canvas.AddComponent<RectLayout>();
    cl.anchorMin = {0, 0};
    cl.anchorMax = {1, 1};
    auto& arrow = s.CreateObject("Arrow", &canvas.GetTransform());
    arrow.AddComponent<RectLayout>().size = {600, 600};
    auto& img = arrow.AddComponent<Image>();
    img.color = {1, 0.8f, 0.2f, 1};
    img.icon = "arrow";
    struct Case {
        float degrees;
        // The lit point is towards the tip; the dark one is near the tail and off the arrow's
        // axis, where nothing should be drawn.
        Vec2 lit, dark;  // offsets from the centre, as shares of the half size
    } cases[] = {{0, {0.8f, 0}, {-0.8f, 0.5f}}, {90, {0, 0.8f}, {0.5f, -0.8f}}};
    const Vec2 centre(kWidth / 2.f, kHeight / 2.f);
    // Half of the 600-unit square, converted from reference units to pixels of this target.
    const float half = 300.f * ui::Scale({kWidth, kHeight});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        arrow.GetTransform().SetLocalRotation(EulerDegrees({0.f, 0.f, c.degrees}));
        // Redraws after the turn, because Pixel reads the pixels kept from the last frame.
        Frame();
        Vec3 lit = Pixel(centre + c.lit * half);
        Vec3 dark = Pixel(centre + c.dark * half);
        // Red alone decides: the image's red is 1, so an inked pixel is close to 1 and the
        // background must stay below half.
        EXPECT_GT(lit.x, 0.8f);
        EXPECT_LT(dark.x, 0.5f);
    }
}

}  // namespace
}  // namespace hr::platform
