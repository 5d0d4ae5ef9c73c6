/*
 * Checks the geometry that keeps the camera's view usable. ClearOfBodies moves a lens out of the
 * characters, FramedClearOfBodies also backs it off until the subject is in the picture, and
 * HidesPlay tells whether a part of the hoop covers the play. Each test runs a table of positions
 * with results that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/CamController.h"
#include "presentation/HoopFade.h"

namespace hr {
namespace {

using platform::Vec3;

TEST(ClearOfBodies, MovesAPointInsideABodyTheShortestWayOut) {
    const Vec3 back{0.f, 0.f, -1.f};
    // The first number is the height of a body and the second the room kept around it. From over
    // the head the lens rises to 2.2 + 1 = 3.2, and from beside the chest it moves out to 1.
    const BodyRoom room{2.2f, 1.f};
    struct Case {
        const char* what;
        Vec3 eye;
        std::vector<Vec3> feet;
        Vec3 expect;
    } cases[] = {
        {"outside stays", {3.f, 1.5f, 0.f}, {{0.f, 0.f, 0.f}}, {3.f, 1.5f, 0.f}},
        {"beside the chest goes sideways", {0.4f, 1.5f, 0.f}, {{0.f, 0.f, 0.f}}, {1.f, 1.5f, 0.f}},
        {"over the head goes up", {0.f, 2.5f, 0.f}, {{0.f, 0.f, 0.f}}, {0.f, 3.2f, 0.f}},
        {"on the axis backs away", {2.f, 1.f, 5.f}, {{2.f, 0.f, 5.f}}, {2.f, 1.f, 4.f}},
        {"a lens looking down a row of bodies backs past them",
         {0.f, 1.f, -0.6f},
         {{0.f, 0.f, 0.f}, {0.f, 0.f, -1.2f}},
         {0.f, 1.f, -2.2f}},
        {"the body that stands elsewhere counts",
         {5.3f, 1.f, 0.f},
         {{0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}},
         {6.f, 1.f, 0.f}},
        // Between two bodies 1.2 m apart there is no room beside them: back along the view.
        {"wedged between two backs away",
         {0.6f, 1.f, 0.f},
         {{0.f, 0.f, 0.f}, {1.2f, 0.f, 0.f}},
         {0.6f, 1.f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the lens wedged between bodies at x = 0 and 1.2, each axis is 0.6 away sideways.
        // Backing off by 0.8 makes the distance exactly 1, as 0.6 and 0.8 are the sides of a right
        // triangle with hypotenuse 1.
        Vec3 got = ClearOfBodies(c.eye, back, c.feet, room);
        EXPECT_NEAR(got.x, c.expect.x, 0.06f);
        EXPECT_NEAR(got.y, c.expect.y, 0.06f);
        EXPECT_NEAR(got.z, c.expect.z, 0.06f);
        // The tolerance of 0.06 would accept a point slightly inside a body, so being outside is
        // checked separately.
        EXPECT_TRUE(OutsideBodies(got, c.feet, room));
    }
}

// A close-up's lens looks along +z; the subject's head top and middle stand over the feet at the
// origin. Backing away is along -z, and only as far as it takes.
TEST(FramedClearOfBodies, BacksAlongTheViewUntilTheSubjectShows) {
    // The lens and the room around bodies keep their defaults here. That room is 2 m to the side:
    // backing past the body at z = -3.5 ends at -5.5.
    const Lens lens;
    const Vec3 subject[] = {{0.f, 2.f, 0.f}, {0.f, 1.f, 0.f}};
    struct Case {
        const char* what;
        Vec3 eye;
        std::vector<Vec3> feet;
        Vec3 expect;
    } cases[] = {
        {"framed and clear stays", {0.f, 1.5f, -4.f}, {{0.f, 0.f, 0.f}}, {0.f, 1.5f, -4.f}},
        {"inside the subject backs out", {0.f, 1.5f, -1.f}, {{0.f, 0.f, 0.f}}, {0.f, 1.5f, -2.f}},
        // The shortest way out, sideways, would leave the subject beside the picture.
        {"the subject running past the lens",
         {1.f, 1.5f, -0.3f},
         {{0.f, 0.f, 0.f}},
         {1.f, 1.5f, -4.4f}},
        {"a lens lifted over the subject",
         {0.f, 4.5f, -2.5f},
         {{0.f, 0.f, 0.f}},
         {0.f, 4.5f, -7.58f}},
        {"past the other body behind the lens",
         {0.f, 1.5f, -1.f},
         {{0.f, 0.f, 0.f}, {0.f, 0.f, -3.5f}},
         {0.f, 1.5f, -5.5f}},
        {"beyond reach it only keeps out of the bodies",
         {-12.f, 1.5f, 0.f},
         {{0.f, 0.f, 0.f}},
         {-12.f, 1.5f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the lifted lens the lower subject point decides: it lies 3.5 below the eye and shows
        // from 7.58 away, a slope of 0.46. Sideways the limit is 1 / 4.4, about 0.23, so the
        // picture is narrower than it is tall. From x = -12 that would take over 50 m of backing,
        // hence the case where the eye stays put.
        Vec3 got = FramedClearOfBodies(c.eye, lens, subject, c.feet);
        EXPECT_NEAR(got.x, c.expect.x, 0.06f);
        EXPECT_NEAR(got.y, c.expect.y, 0.06f);
        EXPECT_NEAR(got.z, c.expect.z, 0.06f);
        EXPECT_TRUE(OutsideBodies(got, c.feet));
    }
}

TEST(HoopFade, HidesPlayOnlyWithPlayBehindThePartInsideItsBox) {
    // Corners are in picture coordinates and the last number is the distance. With a margin of
    // 0.03 the right edge at 0.5 reaches 0.53, so play at 0.52 counts as hidden and play at 0.6
    // doesn't.
    const ViewBox post{{0.4f, 0.1f}, {0.5f, 0.5f}, 4.f};  // a tall thin part, 4 m away
    struct Case {
        const char* what;
        Vec3 play;
        bool hides;
    } cases[] = {
        {"behind, inside the box", {0.45f, 0.3f, 9.f}, true},
        {"behind, within the margin", {0.52f, 0.3f, 9.f}, true},
        {"behind, beside the box", {0.6f, 0.3f, 9.f}, false},
        {"in front of the part", {0.45f, 0.3f, 3.f}, false},
        {"behind the camera", {0.45f, 0.3f, -2.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first point lies outside the box and never counts by itself. One hidden point among
        // several must therefore be enough, wherever it stands in the list.
        const Vec3 play[] = {{0.9f, 0.9f, 9.f}, c.play};  // something elsewhere in view too
        EXPECT_EQ(HidesPlay(post, play, 0.03f), c.hides);
    }
    EXPECT_FALSE(HidesPlay(post, {}, 0.03f)) << "nothing in play";
}

}  // namespace
}  // namespace hr
