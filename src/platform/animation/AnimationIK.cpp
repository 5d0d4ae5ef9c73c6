/*
 * Adjusts bones after the animator has posed them: LookAtIK turns one bone toward a target, and
 * IKInertia makes the bones trail their animation. Both join the AnimationSystem on activation and
 * leave on deactivation. Each remembers what it last wrote or held, and drops that memory when its
 * bones or binding change.
 */
#include "platform/animation/AnimationIK.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace hr::platform {

void LookAtIK::OnActivate() {
    GetEngine().Service<AnimationSystem>().Add(this);
    wrote_ = false;
}

void LookAtIK::OnDeactivate() {
    if (auto* s = GetEngine().FindService<AnimationSystem>()) s->Remove(this);
    // Hand the bone back as it was before the turn, unless something rewrote it already.
    if (Transform* b = bone_.Get(); b && wrote_ && b->LocalRotation() == written_)
        b->SetLocalRotation(base_);
    wrote_ = false;
}

// Looks the bone up again when the path changed or the reference died. Clearing wrote_ matters
// because base_ and written_ describe the previous bone.
Transform* LookAtIK::Bone() {
    if (bonePathBound_ != bonePath || !bone_) {
        bonePathBound_ = bonePath;
        bone_ = bonePath.empty() ? nullptr : GetTransform().Find(bonePath);
        wrote_ = false;
    }
    return bone_.Get();
}

void LookAtIK::Apply() {
    Transform* bone = Bone();
    if (!bone) return;
    Quat local = bone->LocalRotation();
    // A rotation that differs from written_ came from elsewhere and becomes the new base. An equal
    // one is this component's own result, so the old base is kept and turns don't pile up.
    if (!wrote_ || local != written_) base_ = local;
    Quat result = base_;
    Transform* aim = target.Get();
    float w = std::clamp(weight, 0.f, 1.f);
    if (aim && w > 0.f) {
        Quat parent = bone->Parent() ? bone->Parent()->Rotation() : IdentityQuat();
        Quat world = glm::normalize(parent * base_);
        Vec3 facing = world * kForward;
        Vec3 to = aim->Position() - bone->Position();
        float distance = glm::length(to);
        if (distance > 1e-6f) {
            to /= distance;
            // Rounding can push the dot product just past 1, where acos would give NaN.
            float angle = std::acos(std::clamp(glm::dot(facing, to), -1.f, 1.f));
            Vec3 axis = glm::cross(facing, to);
            if (glm::length(axis) < 1e-6f) axis = world * kUp;  // straight behind: turn about up
            float limit = glm::radians(std::max(maxAngle, 0.f));
            // The limit applies before the weight: a target 100 degrees away with maxAngle 70 and
            // weight 0.5 turns the bone by 35 degrees.
            float turn = std::min(angle, limit) * w;
            if (turn > 0.f) {
                Quat delta = glm::angleAxis(turn, glm::normalize(axis));
                // The axis is in world space, so delta goes to the left of the world rotation; the
                // parent's inverse then brings the result back to local space.
                result = glm::inverse(parent) * delta * world;
            }
        }
    }
    bone->SetLocalRotation(result);
    // Read back from the bone, so the comparison on the next call holds even if the stored value
    // differs from result.
    written_ = bone->LocalRotation();
    wrote_ = true;
}

void IKInertia::OnActivate() {
    GetEngine().Service<AnimationSystem>().Add(this);
    primed_ = false;
}

void IKInertia::OnDeactivate() {
    if (auto* s = GetEngine().FindService<AnimationSystem>()) s->Remove(this);
    primed_ = false;
}

Animator* IKInertia::FindAnimator() {
    Animator* a = animator_.Get();
    // With no animator found, the search is repeated on every call, so one added later is picked
    // up.
    if (!a || a->IsDestroyed() || animatorFoundAt_ != Transform::HierarchyEdits()) {
        a = Get<Animator>();
        animator_ = a;
        animatorFoundAt_ = Transform::HierarchyEdits();
    }
    return a;
}

void IKInertia::Apply(float dt) {
    Animator* animator = FindAnimator();
    if (!animator) return;
    size_t n = animator->BoneCount();
    // held_ is indexed by bone, so a new binding or bone count makes the old entries meaningless.
    if (!primed_ || binding_ != animator->BindingVersion() || held_.size() != n) {
        // Start from the pose as it stands: no lag to catch up on.
        held_.assign(n, Held{});
        for (size_t i = 0; i < n; ++i)
            if (Transform* t = animator->Bone(i))
                held_[i] = {t->LocalRotation(), t->LocalPosition()};
        binding_ = animator->BindingVersion();
        primed_ = true;
        return;
    }
    // With dt equal to timeConstant the share is about 0.63, so a 10 degree gap shrinks to about
    // 3.7. A negative dt counts as 0 and leaves the bones at the held pose.
    float share = timeConstant > 0.f ? 1.f - std::exp(-std::max(dt, 0.f) / timeConstant) : 1.f;
    for (size_t i = 0; i < n; ++i) {
        Transform* t = animator->Bone(i);
        // A skipped bone keeps its held values and continues from them later.
        if (!t || animator->BoneRests(i)) continue;
        const ControllerBone& channels = animator->BoneChannels(i);
        Held& h = held_[i];
        if (channels.rotates) {
            h.rotation = glm::slerp(h.rotation, t->LocalRotation(), share);
            t->SetLocalRotation(h.rotation);
        }
        if (channels.moves) {
            h.position = glm::mix(h.position, t->LocalPosition(), share);
            t->SetLocalPosition(h.position);
        }
    }
}

}  // namespace hr::platform
