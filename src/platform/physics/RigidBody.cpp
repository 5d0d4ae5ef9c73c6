/*
 * Forwards a component's settings, velocities and pushes to the Bullet body that PhysicsWorld
 * keeps for it. obj_ links the two and is set by the world, not here: while it is null, setters
 * just store their fields, velocities read as zero and pushes are dropped. Pose calls go through
 * the transform instead and do not touch the Bullet body here.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace hr::platform {

void RigidBody::OnActivate() {
    GetEngine().Service<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDeactivate() {
    // With no world, or no body in it for this component, there is nothing to remove.
    if (auto* w = GetEngine().FindService<PhysicsWorld>(); w && obj_) w->RemoveBody(*this);
}

void RigidBody::Apply() {
    if (obj_) GetEngine().Service<PhysicsWorld>().ApplyBodyFields(*this);
}

void RigidBody::SetMass(float m) {
    mass = m;
    Apply();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    // RebuildBody is handed only the component, so the new value must be stored before that call.
    isKinematic = kinematic;
    // Bullet needs a new body to move between static-like and simulated handling.
    if (obj_) GetEngine().Service<PhysicsWorld>().RebuildBody(*this);
}

void RigidBody::SetConstraints(uint32_t c) {
    constraints = c;
    Apply();
}

void RigidBody::SetUseGravity(bool g) {
    useGravity = g;
    Apply();
}

Vec3 RigidBody::Velocity() const {
    return obj_ ? FromBt(obj_->Rigid()->getLinearVelocity()) : Vec3(0.f);
}

void RigidBody::SetVelocity(Vec3 v) {
    if (!obj_ || isKinematic) return;
    btRigidBody* rb = obj_->Rigid();
    // The factor multiplies axis by axis: with (1, 0, 1), a request of (2, 5, 3) becomes (2, 0,
    // 3).
    rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
}

Vec3 RigidBody::AngularVelocity() const {
    return obj_ ? FromBt(obj_->Rigid()->getAngularVelocity()) : Vec3(0.f);
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    if (!obj_ || isKinematic) return;
    btRigidBody* rb = obj_->Rigid();
    rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (obj_ && !isKinematic) obj_->Rigid()->applyCentralImpulse(ToBt(impulse));
}

void RigidBody::AddForce(Vec3 force) {
    if (obj_ && !isKinematic) obj_->Rigid()->applyCentralForce(ToBt(force));
}

void RigidBody::AddTorqueImpulse(Vec3 impulse) {
    if (obj_ && !isKinematic) obj_->Rigid()->applyTorqueImpulse(ToBt(impulse));
}

void RigidBody::MovePosition(Vec3 p) {
    GetTransform().SetPosition(p);
}
void RigidBody::MoveRotation(Quat q) {
    GetTransform().SetRotation(q);
}
Vec3 RigidBody::Position() const {
    return GetTransform().Position();
}
Quat RigidBody::Rotation() const {
    return GetTransform().Rotation();
}

}  // namespace hr::platform
