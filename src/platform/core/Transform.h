#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hr::platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. The world matrix,
// rotation and scale are cached and recomputed only after this node or one of its parents moved.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }
    const LifeToken& Token() const;

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    Quat Rotation() const {
        if (dirty_) Update();
        return worldRotation_;
    }
    Vec3 LossyScale() const {
        if (dirty_) Update();
        return worldScale_;
    }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    const Mat4& LocalToWorld() const {
        if (dirty_) Update();
        return world_;
    }
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.f)); }
    Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.f)); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }

    Transform* Parent() const { return parent_; }
    // keepWorldPose: the object stays where it is in the world; otherwise its local values stay.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform& Root();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& Children() const { return children_; }
    // Path of child names separated by '/', relative to this node; nullptr when absent.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // Counts every change that can put something new under a transform or take it away (a
    // parent set or left, a copy made, a component added), so a cached look at a subtree knows when
    // to look again.
    static uint64_t HierarchyEdits() { return hierarchyEdits_; }
    static void NoteHierarchyEdit() {
        ++hierarchyEdits_;
        ++scaleEdits_;
    }
    // Moves whenever any world scale may have changed (a local scale set, a hierarchy edit).
    static uint64_t ScaleEdits() { return scaleEdits_; }

private:
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.f};
    void Update() const;

    mutable Mat4 world_{1.f};
    mutable Quat worldRotation_ = IdentityQuat();
    mutable Vec3 worldScale_{1.f};
    mutable bool dirty_ = true;
    static inline uint64_t hierarchyEdits_ = 0;
    static inline uint64_t scaleEdits_ = 0;
};

}  // namespace hr::platform
