#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace hr::platform {

class PhysicsWorld;
struct PhysicsObject;

// Axis freezes, combinable.
enum Constraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A simulated body on its object. Dynamic bodies write their pose back to the transform after
// each physics step; moving the transform of one teleports it. Kinematic bodies follow their
// transform and push dynamic bodies out of the way.
class RigidBody : public Component {
public:
    float mass = 1.f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.f;
    float angularDrag = 0.05f;
    uint32_t constraints = kFreezeNone;

    RigidBody() = default;
    RigidBody(const RigidBody& o)
        : Component(o),
          mass(o.mass),
          isKinematic(o.isKinematic),
          useGravity(o.useGravity),
          drag(o.drag),
          angularDrag(o.angularDrag),
          constraints(o.constraints) {}

    void SetMass(float m);
    void SetKinematic(bool kinematic);
    void SetConstraints(uint32_t c);
    void SetUseGravity(bool g);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);      // frozen axes stay at zero
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 w);
    void AddImpulse(Vec3 impulse);  // a velocity change of impulse / mass, now
    void AddForce(Vec3 force);      // applied over the next physics step
    void AddTorqueImpulse(Vec3 impulse);
    // The pose the body takes in the next step: a push for kinematic bodies, a jump otherwise.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);
    Vec3 Position() const;
    Quat Rotation() const;

    void OnActivate() override;
    void OnDeactivate() override;

    struct Applied {
        float mass = 0.f, drag = 0.f, angularDrag = 0.f;
        bool kinematic = false, gravity = false;
        uint32_t constraints = 0;
        bool operator==(const Applied&) const = default;
    };
    Applied Current() const {
        return {mass, drag, angularDrag, isKinematic, useGravity, constraints};
    }

private:
    friend class PhysicsWorld;
    void Apply();  // push the fields to the world

    PhysicsObject* obj_ = nullptr;
    Applied applied_;
};

}  // namespace hr::platform
