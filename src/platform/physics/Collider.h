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

    explicit Collider(Shape shape) : shape_(shape) {}
    Collider(const Collider& other)
        : Component(other),
          center_(other.center_),
          isTrigger_(other.isTrigger_),
          friction_(other.friction_),
          bounciness_(other.bounciness_),
          shape_(other.shape_) {}

    // The fields go through setters so the world hears of an edit instead of comparing every
    // collider every step. An edit takes effect at the next physics step or ray cast.
    Vec3 Center() const { return center_; }  // in the object's local space
    bool IsTrigger() const { return isTrigger_; }
    float Friction() const { return friction_; }
    float Bounciness() const { return bounciness_; }  // the larger of two colliders' values applies
    void SetCenter(Vec3 c);
    void SetFriction(float f);
    void SetBounciness(float b);
    // Unlike the others, rebuilds at once: the game switches it to pass through a body now.
    void SetTrigger(bool trigger);

    Shape GetShape() const { return shape_; }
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
    // Current() != what was applied, without building it.
    bool Edited() const;

protected:
    friend class PhysicsWorld;
    void Changed();  // rebuild in the world after a shape change
    void Edit();     // tell the world a field was set
    virtual Vec3 Dims() const = 0;

    Vec3 center_{0.f};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;
    Shape shape_;
    Applied applied_;
    mutable uint64_t scaleSeenAt_ = ~uint64_t{0};  // ScaleEdits() when applied_.scale last held
    PhysicsObject* own_ = nullptr;                 // set when it stands on its own in the world
    bool registered_ = false;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    SphereCollider(const SphereCollider&) = default;
    float Radius() const { return radius_; }
    void SetRadius(float r);

protected:
    Vec3 Dims() const override { return {radius_, 0.f, 0.f}; }

private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    BoxCollider(const BoxCollider&) = default;
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 s);

protected:
    Vec3 Dims() const override { return size_; }

private:
    Vec3 size_{1.f};
};

// Upright (along the object's y axis) unless direction says 0 for x or 2 for z.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    CapsuleCollider(const CapsuleCollider&) = default;
    float Radius() const { return radius_; }
    float Height() const { return height_; }  // end to end, caps included
    int Direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int d);

protected:
    Vec3 Dims() const override { return {radius_, height_, static_cast<float>(direction_)}; }

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace hr::platform
