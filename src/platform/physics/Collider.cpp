/*
 * Holds a collider's settings and tells the physics world when they change. Activation registers
 * the collider and deactivation takes it out. While it is registered, most setters just raise the
 * world's edit flag, and the world later asks Edited which colliders to rebuild; SetTrigger
 * rebuilds through Changed at once.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hr::platform {

const std::string& Collider::Tag() const {
    return Object().tag;
}
int Collider::Layer() const {
    return Object().layer;
}

// Walks from its own object up through the parents and takes the nearest active body. A disabled
// one is passed over, and the search goes on above it.
RigidBody* Collider::AttachedBody() const {
    for (Transform* t = &Object().GetTransform(); t; t = t->Parent())
        if (auto* b = t->Object().Get<RigidBody>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

Collider::Applied Collider::Current() const {
    return {center_, Dims(), GetTransform().LossyScale(), isTrigger_, friction_, bounciness_};
}

// Cheap field comparisons come first; the world scale, which depends on the parents too, is worked
// out last and only if some scale was edited.
bool Collider::Edited() const {
    if (center_ != applied_.center || isTrigger_ != applied_.trigger ||
        friction_ != applied_.friction || bounciness_ != applied_.bounciness ||
        Dims() != applied_.dims)
        return true;
    // No scale anywhere has been touched since the last look: the world scale stands.
    uint64_t edits = Transform::ScaleEdits();
    if (edits == scaleSeenAt_) return false;
    // The stamp is left alone when the scale differs, so this keeps answering true until
    // AddCollider stores the new values.
    if (GetTransform().LossyScale() != applied_.scale) return true;
    scaleSeenAt_ = edits;
    return false;
}

Vec3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(center_);
}

void Collider::OnActivate() {
    GetEngine().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDeactivate() {
    // Unlike Service in OnActivate, this copes with there being no world left.
    if (auto* w = GetEngine().FindService<PhysicsWorld>(); w && registered_)
        w->RemoveCollider(*this);
}

void Collider::Changed() {
    // Nothing to rebuild yet: activation will read the fields as they are then.
    if (!registered_) return;
    auto& w = GetEngine().Service<PhysicsWorld>();
    w.RemoveCollider(*this);
    w.AddCollider(*this);
}

void Collider::Edit() {
    if (registered_) GetEngine().Service<PhysicsWorld>().NoteEdit();
}

void Collider::SetTrigger(bool trigger) {
    // Set before the rebuild, so AddCollider sees the new value. Removal goes by own_, not by this
    // flag.
    isTrigger_ = trigger;
    Changed();
}

void Collider::SetCenter(Vec3 c) {
    center_ = c;
    Edit();
}

void Collider::SetFriction(float f) {
    friction_ = f;
    Edit();
}

void Collider::SetBounciness(float b) {
    bounciness_ = b;
    Edit();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    Edit();
}

void BoxCollider::SetSize(Vec3 s) {
    size_ = s;
    Edit();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    Edit();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    Edit();
}

void CapsuleCollider::SetDirection(int d) {
    // Stored as given; the world clamps it to 0..2 when it builds the shape.
    direction_ = d;
    Edit();
}

}  // namespace hr::platform
