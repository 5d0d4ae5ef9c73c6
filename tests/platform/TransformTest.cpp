/*
 * Builds short chains of scene objects and checks the world poses, facings, scales and lookups
 * that come out of their local values. Each test makes its own Engine and takes the Scene from it,
 * so no objects carry over between tests. Within the first two tests the steps build on one
 * another: a later expectation depends on the moves made before it. Vectors are compared per
 * component with a small tolerance because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace hr::platform {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldFollowsParentsAndCacheRefreshes) {
    Engine engine;
    Scene& s = engine.GetScene();
    auto& a = s.CreateObject("a");
    auto& b = s.CreateObject("b", &a.GetTransform());
    auto& c = s.CreateObject("c", &b.GetTransform());
    a.GetTransform().SetPosition({1, 0, 0});
    a.GetTransform().SetRotation(EulerDegrees({0, 90, 0}));  // +z turns to +x
    b.GetTransform().SetLocalPosition({0, 0, 2});
    c.GetTransform().SetLocalPosition({0, 1, 0});
    // b's local offset of 2 along z is turned by a's yaw into 2 along x, so x is 1 + 2 = 3. c's
    // offset points up, and the yaw leaves it alone.
    ExpectNear(b.GetTransform().Position(), {3, 0, 0});
    ExpectNear(c.GetTransform().Position(), {3, 1, 0});
    ExpectNear(c.GetTransform().Forward(), {1, 0, 0});

    // Moving the root after the cache was read moves the whole chain.
    a.GetTransform().SetPosition({0, 5, 0});
    ExpectNear(c.GetTransform().Position(), {2, 6, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    // Scaling the root stretches the offsets below it but not its own position: x is 2 * 2 = 4 and
    // y is 5 + 2 * 1 = 7.
    ExpectNear(c.GetTransform().Position(), {4, 7, 0});
    ExpectNear(c.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(c.GetTransform().InverseTransformPoint(c.GetTransform().Position()), {0, 0, 0});

    // The cached rotation and scale follow a parent turned or scaled after they were read.
    a.GetTransform().SetRotation(EulerDegrees({0, 180, 0}));
    ExpectNear(c.GetTransform().Forward(), {0, 0, -1});
    b.GetTransform().SetLocalScale({1, 3, 1});
    ExpectNear(c.GetTransform().LossyScale(), {2, 6, 2});
    // c must read the same facing and scale after the detach, so b has to take a's turn and scale
    // into its own local values.
    b.GetTransform().SetParent(nullptr);
    ExpectNear(c.GetTransform().Forward(), {0, 0, -1});
    ExpectNear(c.GetTransform().LossyScale(), {2, 6, 2});
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalValues) {
    Engine engine;
    Scene& s = engine.GetScene();
    auto& parent = s.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(EulerDegrees({0, 90, 0}));
    auto& kept = s.CreateObject("kept");
    kept.GetTransform().SetPosition({1, 2, 3});
    auto& local = s.CreateObject("local");
    local.GetTransform().SetPosition({1, 2, 3});

    kept.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(kept.GetTransform().Position(), {1, 2, 3});
    ExpectNear(kept.GetTransform().Forward(), {0, 0, 1});

    local.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(local.GetTransform().LocalPosition(), {1, 2, 3});
    // The parent's 90 degree yaw sends local z to +x and local x to -z, which gives 10 + 3 = 13,
    // then 2, then -1.
    ExpectNear(local.GetTransform().Position(), {13, 2, -1});

    // Back to the root with the world pose kept.
    local.GetTransform().SetParent(nullptr, true);
    ExpectNear(local.GetTransform().Position(), {13, 2, -1});
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1u);

    // A parent cannot become its own descendant's child.
    parent.GetTransform().SetParent(&kept.GetTransform());
    EXPECT_EQ(parent.GetTransform().Parent(), nullptr);
}

TEST(Transform, FindsChildrenByPath) {
    Engine engine;
    Scene& s = engine.GetScene();
    auto& court = s.CreateObject("Court");
    auto& hoop = s.CreateObject("Hoop", &court.GetTransform());
    auto& point = s.CreateObject("ScorePoint", &hoop.GetTransform());
    EXPECT_EQ(court.GetTransform().Find("Hoop/ScorePoint"), &point.GetTransform());
    EXPECT_EQ(court.GetTransform().Find("Hoop/Nope"), nullptr);
    EXPECT_EQ(court.GetTransform().Find(""), &court.GetTransform());
    EXPECT_TRUE(point.GetTransform().IsChildOf(court.GetTransform()));
    EXPECT_EQ(&point.GetTransform().Root(), &court.GetTransform());
}

TEST(Transform, LookRotationFacesTheDirection) {
    struct Case {
        Vec3 dir;
    } cases[] = {{{1, 0, 0}}, {{0, 0, -1}}, {{1, 1, 1}}, {{0, 1, 0}}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y << "," << c.dir.z);
        // The rotated forward axis has length 1, so (1, 1, 1) must be normalized to match.
        // Straight up is a case of its own because it is parallel to the usual up axis; roll about
        // the direction is not checked.
        ExpectNear(LookRotation(c.dir) * kForward, glm::normalize(c.dir));
    }
    ExpectNear(ToEulerDegrees(EulerDegrees({10, 20, 30})), {10, 20, 30});
}

}  // namespace
}  // namespace hr::platform
