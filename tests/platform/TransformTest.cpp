#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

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

// The world matrix is built without full matrix products; it must equal what
// translate * rotate * scale gives to the bit, zeros' signs included, since the match's
// numbers are compared byte for byte.
TEST(Transform, WorldMatrixIsTranslateRotateScaleToTheBit) {
    Engine engine;
    Scene& s = engine.GetScene();
    Transform& parent = s.CreateObject("parent").GetTransform();
    Transform& child = s.CreateObject("child", &parent).GetTransform();
    std::mt19937 rng(16);
    std::uniform_real_distribution<float> any(-3.f, 3.f);
    std::uniform_int_distribution<int> pick(0, 13);
    // Half the draws are the values that make zero entries (axis turns, unit and zero parts,
    // values that underflow), whose sign the products decide.
    const float special[] = {0.f, -0.f, 1.f, -1.f, 0.5f, 1e-20f, -1e-30f};
    auto value = [&] {
        int k = pick(rng);
        return k < 7 ? special[k] : any(rng);
    };
    auto pose = [&](Transform& t) {
        t.SetLocalPosition({value(), value(), value()});
        Quat q(value(), value(), value(), value());
        t.SetLocalRotation(glm::length(q) > 0.f ? q : IdentityQuat());
        Vec3 scale{value(), value(), value()};
        t.SetLocalScale(pick(rng) < 10 ? glm::abs(scale) : scale);
    };
    auto old = [](const Transform& t) {
        return glm::translate(Mat4(1.f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
               glm::scale(Mat4(1.f), t.LocalScale());
    };
    for (int i = 0; i < 20000; ++i) {
        pose(parent);
        pose(child);
        Mat4 expectParent = old(parent);
        Mat4 expectChild = expectParent * old(child);
        Mat4 gotChild = child.LocalToWorld();
        Mat4 gotParent = parent.LocalToWorld();
        ASSERT_EQ(std::memcmp(&gotParent, &expectParent, sizeof(Mat4)), 0) << "draw " << i;
        ASSERT_EQ(std::memcmp(&gotChild, &expectChild, sizeof(Mat4)), 0) << "draw " << i;
    }
}

// A setter stops its dirty walk at a node already dirty, which is sound only while no clean
// node sits under a dirty one. Edits and reads in any order, as animation, IK and physics mix
// them, must never leave a cached world pose stale.
TEST(Transform, NoOrderOfEditsAndReadsLeavesAWorldPoseStale) {
    Engine engine;
    Scene& s = engine.GetScene();
    std::mt19937 rng(3);
    std::vector<Transform*> nodes{&s.CreateObject("root").GetTransform()};
    for (int i = 1; i < 24; ++i) {
        Transform* parent = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
        nodes.push_back(&s.CreateObject("n", parent).GetTransform());
    }
    auto fresh = [](const Transform& t) {
        Mat4 m(1.f);
        for (const Transform* n = &t; n; n = n->Parent())
            m = glm::translate(Mat4(1.f), n->LocalPosition()) * glm::mat4_cast(n->LocalRotation()) *
                glm::scale(Mat4(1.f), n->LocalScale()) * m;
        return m;
    };
    std::uniform_real_distribution<float> any(-2.f, 2.f);
    std::uniform_int_distribution<size_t> which(0, nodes.size() - 1);
    std::uniform_int_distribution<int> action(0, 5);
    for (int i = 0; i < 20000; ++i) {
        Transform& t = *nodes[which(rng)];
        switch (action(rng)) {
            case 0:
                t.SetLocalPosition({any(rng), any(rng), any(rng)});
                break;
            case 1:
                t.SetLocalRotation(EulerDegrees({any(rng) * 90, any(rng) * 90, 0}));
                break;
            case 2:
                t.SetLocalScale(Vec3(1.f + 0.25f * std::abs(any(rng))));
                break;
            case 3:
                t.SetRotation(EulerDegrees({0, any(rng) * 90, 0}));
                break;
            default: {
                Mat4 want = fresh(t);
                Mat4 got = t.LocalToWorld();
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        ASSERT_NEAR(got[c][r], want[c][r], 1e-4f * (1.f + std::abs(want[c][r])))
                            << "step " << i;
            }
        }
    }
}

}  // namespace
}  // namespace hr::platform
