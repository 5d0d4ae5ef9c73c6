/*
 * Runs small scenes through the engine in ticks of 0.02 s and checks where bodies end up, which
 * collision reports arrive and what rays hit. The Physics fixture owns the engine and offers a
 * floor, a ball and a way to step; a Recorder added to an object logs the callbacks that object
 * gets. Ray tests ask the PhysicsWorld service directly, often right after an edit and without a
 * step, because a cast has to see the change by itself. Positions after a simulation are compared
 * within tolerances.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hr::platform {
namespace {

// Keeps every report it receives as "kind:otherName".
class Recorder : public Component {
public:
    // Entries stay in order of arrival, so a test can check which report came first and last.
    std::vector<std::string> log;
    // Copies of the contacts, kept so that points, normals and velocities can be examined after
    // the step that reported them.
    std::vector<Contact> contacts;
    void OnTriggerEnter(Collider& c) override { log.push_back("enter:" + c.Object().name); }
    void OnTriggerStay(Collider& c) override { log.push_back("stay:" + c.Object().name); }
    void OnTriggerLeave(Collider& c) override { log.push_back("leave:" + c.Object().name); }
    void OnContact(const Contact& c) override {
        log.push_back("contact:" + c.other->Object().name);
        contacts.push_back(c);
    }
    // Matches the whole entry, so the kind and the object's name both have to be given, as in
    // "enter:Zone".
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }
};

// GoogleTest creates a new fixture for each test, so each starts with its own engine and an empty
// log.
class Physics : public ::testing::Test {
protected:
    Scene& scene() { return engine.GetScene(); }
    void Steps(int n) {
        // Fifty ticks make one second, so Steps(150) is 3 s.
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // The box is 1 high and centred at -0.5, which puts its top at y = 0. A ball at rest therefore
    // has its centre at its own radius.
    SceneObject& Floor() {
        auto& floor = scene().CreateObject("Floor");
        floor.tag = "Ground";
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        return floor;
    }
    // Does not bounce unless told to, so the tests that wait for rest settle quickly. The tag and
    // the name are both "Ball": contacts carry the tag, Recorder logs the name.
    SceneObject& Ball(Vec3 at, float radius = 0.12f, float bounciness = 0.f) {
        auto& ball = scene().CreateObject("Ball");
        ball.tag = "Ball";
        ball.GetTransform().SetPosition(at);
        auto& s = ball.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        s.SetBounciness(bounciness);
        ball.AddComponent<RigidBody>().mass = 0.6f;
        return ball;
    }
    Engine engine;
};

TEST_F(Physics, BallBouncesOnTheFloorAndReportsTheTagAndPoint) {
    Floor();
    auto& ball = Ball({0, 2, 0}, 0.12f, 0.8f);
    auto& rec = ball.AddComponent<Recorder>();
    float lowest = 10.f, peakAfter = 0.f;
    bool touched = false;
    // Goes one step at a time because the peak counts only from the first contact on; otherwise
    // the starting height of 2 would be taken for it.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        float y = ball.GetTransform().Position().y;
        if (!touched) lowest = std::min(lowest, y);
        if (!rec.contacts.empty()) touched = true;
        if (touched) peakAfter = std::max(peakAfter, y);
    }
    ASSERT_FALSE(rec.contacts.empty());
    const Contact& first = rec.contacts.front();
    EXPECT_EQ(first.otherTag, "Ground");
    ASSERT_FALSE(first.points.empty());
    EXPECT_NEAR(first.points[0].point.y, 0.f, 0.05f);
    EXPECT_GT(first.points[0].normal.y, 0.9f);  // from the floor toward the ball
    EXPECT_LT(first.relativeVelocity.y, -3.f);  // the floor came at it upward
    // A speed factor of 0.8 gives back 0.64 of the height: the centre falls 1.88 m and would rise
    // about 1.2 m, to 1.32. The two bounds leave wide room around that.
    EXPECT_GT(peakAfter, 0.6f);                 // it bounced
    EXPECT_LT(peakAfter, 2.f);
    EXPECT_GE(rec.Count("contact:Floor"), 2);           // a new contact on each bounce
    EXPECT_GT(ball.GetTransform().Position().y, 0.1f);  // resting on, not through, the floor
}

// Far more contacts than a match ever holds, past the world's preallocated pools.
TEST_F(Physics, FourHundredBallsAllComeToRestOnTheFloor) {
    Floor();
    std::vector<SceneObject*> balls;
    // Lays the balls out in 20 columns and 20 rows, 0.5 m apart: ball 45 is in column 5 of row 2,
    // at x = -2.5, z = -4. The balls are 0.24 wide, so neighbours do not touch and each rests on
    // the floor by itself.
    for (int i = 0; i < 400; ++i)
        balls.push_back(&Ball({-5.f + (i % 20) * 0.5f, 0.5f, -5.f + (i / 20) * 0.5f}));
    Steps(100);
    int resting = 0;
    for (SceneObject* b : balls) {
        float y = b->GetTransform().Position().y;
        // Rest is at y = 0.12, the radius. A ball that sank through or was thrown off falls
        // outside the band.
        if (y > 0.08f && y < 0.16f) ++resting;
    }
    EXPECT_EQ(resting, 400);
}

TEST_F(Physics, SphereThroughATriggerReportsEnterStaysAndLeaveOnce) {
    auto& zone = scene().CreateObject("Zone");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.SetSize({2, 2, 2});
    zoneBox.SetTrigger(true);
    // Both sides carry a Recorder, since the trigger and the body passing through are each to be
    // told of the other.
    auto& zoneRec = zone.AddComponent<Recorder>();
    auto& ball = Ball({-3, 0, 0}, 0.25f);
    auto& body = *ball.Get<RigidBody>();
    body.useGravity = false;
    body.SetUseGravity(false);
    body.SetVelocity({3, 0, 0});
    auto& ballRec = ball.AddComponent<Recorder>();
    Steps(150);  // 3 s: in at x = -1.25, out at x = 1.25
    EXPECT_GT(ball.GetTransform().Position().x, 3.f);
    EXPECT_EQ(ballRec.Count("enter:Zone"), 1);
    EXPECT_EQ(ballRec.Count("leave:Zone"), 1);
    // Crossing 2.5 m at 3 m/s takes about 0.83 s, some 41 steps, so 25 leaves a margin for when
    // the first and last stays are reported.
    EXPECT_GT(ballRec.Count("stay:Zone"), 25);
    EXPECT_EQ(zoneRec.Count("enter:Ball"), 1);
    EXPECT_EQ(zoneRec.Count("leave:Ball"), 1);
    EXPECT_EQ(ballRec.log.front(), "enter:Zone");
    EXPECT_EQ(ballRec.log.back(), "leave:Zone");
    EXPECT_EQ(ballRec.Count("contact:Zone"), 0);  // a trigger never pushes
}

TEST_F(Physics, ColliderTurnsTriggerAndBackAndCanBeDisabled) {
    Floor();
    auto& ball = Ball({0, 0.5f, 0});
    auto& sphere = *ball.Get<SphereCollider>();
    Steps(60);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.12f, 0.03f);
    sphere.SetTrigger(true);  // falls through now
    Steps(20);
    // Twenty steps are 0.4 s, in which a free fall under earth gravity covers close to 0.8 m. The
    // centre is then near -0.7, still inside the floor, which reaches down to -1, so an overlap
    // remains for the Recorder to see.
    EXPECT_LT(ball.GetTransform().Position().y, -0.3f);
    auto& rec = ball.AddComponent<Recorder>();
    Steps(1);
    // The Recorder joined in the middle of an overlap, so either kind of report is accepted.
    EXPECT_GE(rec.Count("stay:Floor") + rec.Count("enter:Floor"), 1);
    sphere.SetEnabled(false);
    // Cleared after disabling, so a report sent by the disabling itself would not count; the steps
    // that follow have to stay silent.
    rec.log.clear();
    Steps(5);
    EXPECT_TRUE(rec.log.empty());
    // Solid again above the floor: it lands.
    sphere.SetTrigger(false);
    sphere.SetEnabled(true);
    ball.GetTransform().SetPosition({0, 1, 0});
    // The ball has been falling all this time, so without the reset it would start from 1 m with
    // that speed still on it.
    ball.Get<RigidBody>()->SetVelocity({0, 0, 0});
    Steps(80);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.12f, 0.03f);
}

TEST_F(Physics, FreezesHoldUnderImpulses) {
    struct Case {
        uint32_t freeze;
        Vec3 impulse;
        Vec3 torque;
    } cases[] = {
        {kFreezePositionY | kFreezeRotation, {5, 5, 5}, {1, 1, 1}},
        {kFreezeAll, {5, 5, 5}, {1, 1, 1}},
        {kFreezePositionY | kFreezeRotationX | kFreezeRotationZ, {3, 9, 4}, {2, 3, 2}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.freeze);
        // A separate engine for each case: the bodies start at the same point and would collide in
        // a shared scene.
        Engine e;
        auto& o = e.GetScene().CreateObject("o");
        o.GetTransform().SetPosition({1, 1, 1});
        o.AddComponent<SphereCollider>();
        auto& rb = o.AddComponent<RigidBody>();
        // The constraints are set before the impulses, so the impulses meet axes that are already
        // frozen.
        rb.SetConstraints(c.freeze);
        rb.AddImpulse(c.impulse);
        rb.AddTorqueImpulse(c.torque);
        for (int i = 0; i < 25; ++i) e.Tick(0.02f);
        Vec3 p = o.GetTransform().Position();
        Vec3 up = o.GetTransform().Up();
        EXPECT_FLOAT_EQ(p.y, 1.f);  // no gravity drift either
        EXPECT_FLOAT_EQ(rb.Velocity().y, 0.f);
        // Together the next two checks allow no middle ground: a free body must have gone more
        // than 0.5 m in half a second, and a frozen one must be at exactly 1.
        bool xFree = !(c.freeze & kFreezePositionX);
        EXPECT_EQ(p.x > 1.5f, xFree);
        EXPECT_EQ(p.x == 1.f, !xFree);
        // Tilts frozen: the up axis stays up whatever spin is left.
        EXPECT_NEAR(up.y, 1.f, 1e-4f);
        // Just the third case leaves rotation about y free, so it is the one that must still be
        // turning after the torque.
        bool spins = std::abs(rb.AngularVelocity().y) > 0.1f;
        EXPECT_EQ(spins, !(c.freeze & kFreezeRotationY));
    }
}

TEST_F(Physics, KinematicMovePushesADynamicBody) {
    Floor();
    auto& pusher = scene().CreateObject("Pusher");
    pusher.GetTransform().SetPosition({-2, 0.5f, 0});
    pusher.AddComponent<BoxCollider>();
    auto& kin = pusher.AddComponent<RigidBody>();
    kin.SetKinematic(true);
    auto& crate = scene().CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 0});
    // Low friction lets the crate slide ahead of the pusher over the floor.
    crate.AddComponent<BoxCollider>().SetFriction(0.2f);
    crate.AddComponent<RigidBody>().mass = 2.f;
    for (int i = 0; i < 100; ++i) {
        // The target is worked out from the current position and requested again before each step:
        // 100 moves of 0.03 take the pusher from -2 to 1.
        kin.MovePosition(pusher.GetTransform().Position() + Vec3(0.03f, 0, 0));  // 1.5 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 1.f, 1e-4f);  // kinematic: exactly as moved
    // The unit boxes reach 0.5 to each side, so a pusher at 1 has its face at 1.5 and a crate
    // ahead of it has its centre near 2 or beyond.
    EXPECT_GT(crate.GetTransform().Position().x, 1.5f);           // pushed ahead of it
}

TEST_F(Physics, RadiusAndMassChangesTakeEffect) {
    Floor();
    auto& ball = Ball({0, 0.12f, 0});
    Steps(30);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.12f, 0.03f);
    // The ball rests at 0.12, so the new radius leaves the sphere 0.83 deep in the floor. It has
    // to be pushed out within 30 steps with no other prompting.
    ball.Get<SphereCollider>()->SetRadius(0.95f);
    Steps(30);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.95f, 0.05f);  // pushed up by the larger sphere

    // The same impulse moves a heavier body less.
    auto& a = scene().CreateObject("a");
    a.AddComponent<SphereCollider>();
    auto& ra = a.AddComponent<RigidBody>();
    ra.SetUseGravity(false);
    ra.SetMass(20.f);
    ra.AddImpulse({10, 0, 0});
    // An impulse changes velocity by impulse over mass, here 10 / 20. It is read without a step in
    // between, so contacts and gravity play no part.
    EXPECT_NEAR(ra.Velocity().x, 0.5f, 1e-5f);
    ra.SetMass(10.f);
    // Without this reset the second impulse would add to the first and give 1.5 instead of 1.
    ra.SetVelocity({0, 0, 0});
    ra.AddImpulse({10, 0, 0});
    EXPECT_NEAR(ra.Velocity().x, 1.f, 1e-5f);
}

TEST_F(Physics, ACollidersShapeFollowsItsFieldsAndEveryScaleAboveIt) {
    auto& holder = scene().CreateObject("Holder");
    holder.GetTransform().SetPosition({0, 0, 4});
    auto& box = scene().CreateObject("Box", &holder.GetTransform());
    box.AddComponent<BoxCollider>();
    auto& world = engine.Service<PhysicsWorld>();
    // Returns the distance from the origin to the box's near face along z. A unit box at z = 4
    // gives 3.5. It uses EXPECT because GoogleTest's ASSERT macros need a function that returns
    // void.
    auto nearSide = [&] {
        RaycastHit hit;
        EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, ~0u, &hit));
        return hit.distance;
    };
    EXPECT_NEAR(nearSide(), 3.5f, 1e-3f);
    // Doubled, the half depth grows from 0.5 to 1 and the near face moves to 3. No step is taken
    // before the cast, so the cast itself has to notice the parent's change.
    holder.GetTransform().SetLocalScale(Vec3(2.f));  // the parent's scale, not the collider's
    EXPECT_NEAR(nearSide(), 3.f, 1e-3f);
    // Stepping must not bring the old, unscaled shape back.
    Steps(3);
    EXPECT_NEAR(nearSide(), 3.f, 1e-3f);
    box.GetTransform().SetParent(nullptr, false);  // out from under the scale
    box.GetTransform().SetPosition({0, 0, 4});
    EXPECT_NEAR(nearSide(), 3.5f, 1e-3f);
    box.Get<BoxCollider>()->SetSize({1, 1, 3});  // picked up by the next cast
    // A depth of 3 reaches 1.5 toward the origin: 4 - 1.5 = 2.5.
    EXPECT_NEAR(nearSide(), 2.5f, 1e-3f);
}

TEST_F(Physics, EverySetterOfALiveColliderReshapesItForTheNextCast) {
    struct Case {
        const char* what;
        // The lambdas for this spell out Collider& as their return type, since plain deduction
        // would drop the reference and try to return a copy.
        std::function<Collider&(SceneObject&)> add;
        // Casts down to the concrete collider without a check, so it must match the type its own
        // case adds.
        std::function<void(Collider&)> edit;
        // Before the edit the near side is at 3.5 in every case, so a value here must differ from
        // that or the case would prove nothing.
        float nearSide;  // along z from the origin, after the edit
    } cases[] = {
        {"box centre", [](SceneObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
         [](Collider& c) {
             // Moves the shape, not the object, 1 toward the origin: 4 - 1 - 0.5 = 2.5.
             c.SetCenter({0, 0, -1});
         },
         2.5f},
        {"box size", [](SceneObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
         [](Collider& c) {
             static_cast<BoxCollider&>(c).SetSize({1, 1, 3});
         },
         2.5f},
        {"sphere radius",
         [](SceneObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
         [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(1.f); }, 3.f},
        {"capsule direction",
         [](SceneObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(2); }, 3.f},
        {"capsule height",
         [](SceneObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); },
         [](Collider& c) {
             // Turned along z first, because the height shows up in this ray's distance only when
             // the capsule lies along it. A height of 4 then reaches 2 toward the origin, giving
             // 2.
             static_cast<CapsuleCollider&>(c).SetDirection(2);
             static_cast<CapsuleCollider&>(c).SetHeight(4.f);
         },
         2.f},
        {"capsule radius",
         [](SceneObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(1.f); }, 3.f},
    };
    auto& world = engine.Service<PhysicsWorld>();
    // A ray meets a capsule only to a few millimetres; the cases lie half a metre apart.
    const float near = 5e-3f;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& o = scene().CreateObject(c.what);
        o.GetTransform().SetPosition({0, 0, 4});
        Collider& col = c.add(o);
        // Brings the collider into the running world before the edit. Between the edit and the
        // second cast there is no step, so the change must reach the cast by itself.
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, ~0u, &hit));
        EXPECT_NEAR(hit.distance, 3.5f, near);
        c.edit(col);
        ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, ~0u, &hit));
        EXPECT_NEAR(hit.distance, c.nearSide, near);
        // The cases share one spot on the ray, so the object must be gone before the next one is
        // created.
        scene().Destroy(o);
        Steps(1);
    }
}

TEST_F(Physics, RaycastSkipsLayersOutsideItsMask) {
    auto& near = scene().CreateObject("Near");
    near.layer = 3;
    near.GetTransform().SetPosition({0, 0, 2});
    near.AddComponent<BoxCollider>();
    auto& far = scene().CreateObject("Far");
    far.layer = 8;
    far.GetTransform().SetPosition({0, 0, 4});
    far.AddComponent<BoxCollider>();
    // A trigger in front of both solid boxes, on the same layer as Far. Rays that leave triggers
    // out have to pass through it.
    auto& ghost = scene().CreateObject("Ghost");
    ghost.layer = 8;
    ghost.GetTransform().SetPosition({0, 0, 1});
    auto& gc = ghost.AddComponent<BoxCollider>();
    gc.SetSize({0.5f, 0.5f, 0.5f});
    gc.SetTrigger(true);

    auto& world = engine.Service<PhysicsWorld>();
    RaycastHit hit;
    // A mask has one bit per layer, so 1u << 8 admits Far and Ghost. The ray starts at z = -1 and
    // meets Far's near side at 3.5, a distance of 4.5; with a length of 3 it falls short and
    // nothing is expected.
    struct Case {
        uint32_t mask;
        float length;
        bool triggers;
        const char* want;
    } cases[] = {
        {PhysicsWorld::kAllLayers, 10, false, "Near"},
        {1u << 8, 10, false, "Far"},
        {1u << 8, 10, true, "Ghost"},
        {1u << 8, 3, false, nullptr},
        {1u << 5, 10, true, nullptr},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.mask);
        bool got = world.Raycast({0, 0, -1}, {0, 0, 1}, c.length, c.mask, &hit, c.triggers);
        // Stops on a mismatch, so the collider below is not read after a cast that missed.
        ASSERT_EQ(got, c.want != nullptr);
        if (c.want) {
            EXPECT_EQ(hit.collider->Object().name, c.want);
        }
    }
    world.Raycast({0, 0, -1}, {0, 0, 1}, 10, 1u << 3, &hit);
    // Near's face is at z = 1.5 and the ray starts at -1, so the distance is 2.5; the normal
    // points back toward the start.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
}

TEST_F(Physics, ChildTriggersFollowAMovingBody) {
    auto& zone = scene().CreateObject("Zone");
    zone.GetTransform().SetPosition({5, 0, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    auto& body = scene().CreateObject("Character");
    body.AddComponent<SphereCollider>();
    auto& rb = body.AddComponent<RigidBody>();
    // There is no floor here; the frozen y keeps gravity from pulling the body below the zone.
    rb.SetConstraints(kFreezePositionY | kFreezeRotation);
    // The sensor has no body of its own and moves only because its parent does. The Recorder sits
    // on the sensor, so the log is about this child.
    auto& sensor = scene().CreateObject("Sensor", &body.GetTransform());
    auto& s = sensor.AddComponent<SphereCollider>();
    s.SetRadius(0.2f);
    s.SetTrigger(true);
    auto& rec = sensor.AddComponent<Recorder>();
    // Forty moves of 0.2 cover 8 m. The zone spans x from 4.5 to 5.5, so the sensor of radius 0.2
    // touches it from 4.3 to 5.7, about seven steps, and ends well past it.
    for (int i = 0; i < 40; ++i) {
        rb.MovePosition(body.GetTransform().Position() + Vec3(0.2f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(rec.Count("enter:Zone"), 1);  // static zone and moving sensor meet
    EXPECT_EQ(rec.Count("leave:Zone"), 1);
}

}  // namespace
}  // namespace hr::platform
