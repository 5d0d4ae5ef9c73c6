#pragma once
#include "platform/core/Component.h"

namespace hr::platform {

class PhysicsWorld;
class RigidBody;
struct PhysicsObject;

// A collision volume. On an object with a RigidBody a solid collider is part of that body;
// otherwise, and whenever it is a trigger, it follows its object's transform on its own.
// Trigger and contact reports go to every component of the object.
class Collider : public Component {
public:
    enum class Shape { Sphere, Box, Capsule };

    Vec3 center{0.f};  // in the object's local space
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.f;  // the larger of two colliders' values applies

    explicit Collider(Shape shape) : shape_(shape) {}
    Collider(const Collider& other)
        : Component(other),
          center(other.center),
          isTrigger(other.isTrigger),
          friction(other.friction),
          bounciness(other.bounciness),
          shape_(other.shape_) {}

    Shape GetShape() const { return shape_; }
    void SetTrigger(bool trigger);
    void SetCenter(Vec3 c);
    const std::string& Tag() const;
    int Layer() const;
    // The body this collider moves with: on its own object or a parent's; null when static.
    RigidBody* AttachedBody() const;
    // World-space bounds of the volume (for tests and debug drawing).
    Vec3 WorldCenter() const;

    void OnActivate() override;
    void OnDeactivate() override;

    // What the world built this collider from; fields edited later are picked up at the next step.
    struct Applied {
        Vec3 center{0.f}, dims{0.f}, scale{1.f};
        bool trigger = false;
        float friction = 0.f, bounciness = 0.f;
        bool operator==(const Applied&) const = default;
    };
    Applied Current() const;
    // Current() != what was applied, without building it: the world asks every step.
    bool Edited() const;

protected:
    friend class PhysicsWorld;
    void Changed();  // rebuild in the world after a shape change
    virtual Vec3 Dims() const = 0;

    Shape shape_;
    Applied applied_;
    mutable uint64_t scaleSeenAt_ = ~uint64_t{0};  // ScaleEdits() when applied_.scale last held
    PhysicsObject* own_ = nullptr;                 // set when it stands on its own in the world
    bool registered_ = false;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    SphereCollider() : Collider(Shape::Sphere) {}
    SphereCollider(const SphereCollider&) = default;
    void SetRadius(float r);

protected:
    Vec3 Dims() const override { return {radius, 0.f, 0.f}; }
};

class BoxCollider : public Collider {
public:
    Vec3 size{1.f};
    BoxCollider() : Collider(Shape::Box) {}
    BoxCollider(const BoxCollider&) = default;
    void SetSize(Vec3 s);

protected:
    Vec3 Dims() const override { return size; }
};

// Upright (along the object's y axis) unless direction says 0 for x or 2 for z.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    int direction = 1;
    CapsuleCollider() : Collider(Shape::Capsule) {}
    CapsuleCollider(const CapsuleCollider&) = default;

protected:
    Vec3 Dims() const override { return {radius, height, static_cast<float>(direction)}; }
};

}  // namespace hr::platform
