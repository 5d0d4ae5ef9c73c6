#pragma once
// Bullet-side bookkeeping shared by the physics sources; never included by game code.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hr::platform {

class Collider;
class RigidBody;
class SceneObject;

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Collision filter groups: static colliders never meet each other.
enum : int {
    kGroupStatic = 1 << 6,
    kGroupBody = 1 << 7,
    kGroupFollow = 1 << 8,
};

// Gives Bullet the pose a kinematic body should reach in the coming step.
struct KinematicMotion : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
};

// One collision object in the Bullet world: a body with its solid colliders, or a collider
// standing on its own (static, or following a moving object, or any trigger).
struct PhysicsObject {
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;  // only when the shape needs one
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<KinematicMotion> motion;
    SceneObject* sceneObject = nullptr;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;  // the one reported to others
    Ref<Collider> colliderRef;
    std::vector<Collider*> colliders;  // a body's solid colliders
    uint64_t serial = 0;               // creation order: pairs and their reports are ordered by it
    int group = 0;
    int mask = 0;
    bool trigger = false;
    bool hears = false;    // a component of its object hears triggers
    Vec3 offset{0.f};      // of a lone collider's bare shape from its object, in the object's axes
    bool follows = false;  // moved from its transform each step
    bool pushed = false;   // a collider on its own: lastPos/lastRot hold the pose Bullet has
    Vec3 lastPos{0.f};
    Quat lastRot = IdentityQuat();
    Vec3 prePos{0.f};
    Quat preRot = IdentityQuat();

    btRigidBody* Rigid() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

// A pair with a trigger in it that Bullet's broad phase found this step, and the gap between
// their shapes.
struct TriggerOverlap {
    PhysicsObject* a;
    PhysicsObject* b;
    float distance;
};

}  // namespace hr::platform
