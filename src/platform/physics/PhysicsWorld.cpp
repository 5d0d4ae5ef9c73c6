/*
 * Keeps a Bullet world in line with the scene's bodies and colliders and turns what Bullet finds
 * into component hooks. Each entry in objects_ is either a body with its solid colliders or one
 * collider standing alone, and Bullet's user pointer leads back to it. A step picks up edited
 * fields, pushes transforms in, simulates, reads the body poses back and then reports. Reporting
 * compares this step's touching pairs with those kept in touching_ to tell a beginning from a stay
 * or a leave. Ray casts go through the same pick-up and push first.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeDistance.h"

namespace hr::platform {

namespace {

// Reads back the pointer that AddStandalone and RebuildBody store in each collision object.
PhysicsObject* Owner(const btBroadphaseProxy* p) {
    return static_cast<PhysicsObject*>(
        static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer());
}

// A pair with a trigger is worth finding only when one of the two objects hears triggers: a
// collider nobody listens to (a ray blocker) meets rays and nothing else.
struct HearingFilter : btOverlapFilterCallback {
    // A filter callback replaces Bullet's own group and mask test, so that test is repeated here,
    // in both directions, before the trigger rule.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const PhysicsObject* a = Owner(p0);
        const PhysicsObject* b = Owner(p1);
        return !a || !b || !(a->trigger || b->trigger) || a->hears || b->hears;
    }
};

// Near callbacks are handed the dispatcher and no context of ours, so the list of overlaps rides
// along in it.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    std::vector<TriggerOverlap> overlaps;  // this step's
};

// Trigger pairs get the gap between their shapes instead of a contact manifold.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    PhysicsObject* a = Owner(pair.m_pProxy0);
    PhysicsObject* b = Owner(pair.m_pProxy1);
    if (a && b && (a->trigger || b->trigger)) {
        // An object without a collider has nobody to name in a report.
        if (a->collider && b->collider)
            static_cast<Dispatcher&>(d).overlaps.push_back(
                {a, b, ShapeDistance(*a->object, *b->object)});
        // Leaving before the default callback means no manifold is made, so the solver has nothing
        // to push apart.
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// A match holds two dozen contact manifolds at most. Bullet's default pools of 4,096 manifolds
// and 4,096 pair algorithms take 3.5 MiB; past a full pool it takes them from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// Order matters: the world points to the four members above it, so they are built before it and
// destroyed after it.
struct BulletParts {
    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    HearingFilter filter;
};

namespace {

// The livelier surface decides a bounce, as players expect of a ball on a wooden floor.
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // The average, so 0.6 against 0.2 gives 0.4.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

float MaxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Bullet shapes carry the world scale inside them, since the poses given to Bullet have none.
// Sizes are kept at 1e-4 or more, so a zero or negative one still gives a valid shape.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale) {
    // A mirrored object has a negative scale, which would turn sizes negative.
    scale = glm::abs(scale);
    switch (c.GetShape()) {
        case Collider::Shape::Sphere: {
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
            // becomes 1.
            float r = static_cast<const SphereCollider&>(c).Radius() * MaxAbs(scale);
            return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
        }
        case Collider::Shape::Box: {
            // Bullet takes half extents: size 1 at scale 2 gives 1.
            Vec3 half = static_cast<const BoxCollider&>(c).Size() * scale * 0.5f;
            return std::make_unique<btBoxShape>(ToBt(glm::max(half, Vec3(1e-4f))));
        }
        case Collider::Shape::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            int axis = std::clamp(cap.Direction(), 0, 2);
            float along = scale[axis];
            // The two axes across the capsule; for axis 1 they are 2 and 0.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = std::max(cap.Radius() * across, 1e-4f);
            // Bullet's height runs between the centres of the caps, ours from end to end: height 2
            // with radius 0.5 gives 1. A capsule shorter than its two caps gets 0 and becomes a
            // sphere.
            float h = std::max(cap.Height() * along - 2.f * r, 0.f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

btTransform PoseOf(SceneObject& o) {
    Transform& t = o.GetTransform();
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// Where a lone collider's bare shape sits: its object's pose moved by the collider's centre.
btTransform PoseOf(const PhysicsObject& po) {
    btTransform pose = PoseOf(*po.sceneObject);
    // Applying the pose to the offset turns it with the object before moving it. The offset
    // already includes the scale.
    if (po.offset != Vec3(0.f)) pose.setOrigin(pose(ToBt(po.offset)));
    return pose;
}

// The shape Bullet sees for these colliders: the bare shape when one collider sits at the
// object's origin, or anywhere when offset can take its centre (Bullet has fast pair tests for
// bare shapes); a compound otherwise.
btCollisionShape* BuildShape(const std::vector<const Collider*>& colliders,
                             std::unique_ptr<btCompoundShape>& compound,
                             std::vector<std::unique_ptr<btCollisionShape>>& shapes,
                             Vec3* offset = nullptr) {
    // The compound holds plain pointers into shapes, so it goes first.
    compound.reset();
    shapes.clear();
    if (offset) *offset = Vec3(0.f);
    if (colliders.empty()) return nullptr;
    // A body passes no offset: its pose in Bullet must be its object's pose, so a collider off the
    // origin needs a compound to hold the shift.
    if (colliders.size() == 1 && (offset || colliders[0]->Center() == Vec3(0.f))) {
        const Collider& c = *colliders[0];
        Vec3 scale = c.Object().GetTransform().LossyScale();
        // The signed scale is used here, so a mirrored object has its centre mirrored too,
        // although the shape's size is not.
        if (offset) *offset = c.Center() * scale;
        shapes.push_back(MakeShape(c, scale));
        return shapes.back().get();
    }
    compound = std::make_unique<btCompoundShape>();
    for (const Collider* c : colliders) {
        Vec3 scale = c->Object().GetTransform().LossyScale();
        auto shape = MakeShape(*c, scale);
        btTransform local = btTransform::getIdentity();
        local.setOrigin(ToBt(c->Center() * scale));
        // addChildShape does not take ownership; the shapes list keeps the child alive.
        compound->addChildShape(local, shape.get());
        shapes.push_back(std::move(shape));
    }
    return compound.get();
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), bullet_(std::make_unique<BulletParts>()) {
    bullet_->world.setGravity(ToBt(gravity_));
    // Static colliders sleep, so Bullet refreshes their bounds only when we move them.
    bullet_->world.setForceUpdateAllAabbs(false);
    // Has to be in place before any object is added, because pairs are filtered when they are
    // found.
    bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
    bullet_->dispatcher.setNearCallback(&NearCallback);
    // These two are globals of Bullet, so they hold for every Bullet world in the process.
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    gCalculateCombinedFrictionCallback = &CombineFriction;
}

PhysicsWorld::~PhysicsWorld() {
    // Components still registered lose their handles; the scene goes before the services.
    for (auto& o : objects_) {
        if (auto* rb = o->Rigid())
            bullet_->world.removeRigidBody(rb);
        else
            bullet_->world.removeCollisionObject(o->object.get());
    }
}

PhysicsObject* PhysicsWorld::BodyObject(const RigidBody& b) const {
    return b.obj_;
}

// Gives a collider its own Bullet object: static when no active body is above it, kinematic and
// following otherwise. It has no mass either way, so contacts do not move it.
void PhysicsWorld::AddStandalone(Collider& c) {
    auto po = std::make_unique<PhysicsObject>();
    po->sceneObject = &c.Object();
    po->collider = &c;
    po->colliderRef = &c;
    po->trigger = c.IsTrigger();
    // Grows with each creation and orders the pairs, which keeps the order of reports independent
    // of memory addresses.
    po->serial = nextSerial_++;
    po->hears = std::any_of(c.Object().Components().begin(), c.Object().Components().end(),
                            [](auto& k) { return k->HearsTriggers(); });
    // Fills in the offset, which PoseOf needs a few lines down.
    btCollisionShape* shape = BuildShape({&c}, po->compound, po->shapes, &po->offset);
    po->object = std::make_unique<btCollisionObject>();
    po->object->setCollisionShape(shape);
    po->object->setWorldTransform(PoseOf(*po));
    po->object->setFriction(c.Friction());
    po->object->setRestitution(c.Bounciness());
    po->object->setUserPointer(po.get());
    po->follows = c.AttachedBody() != nullptr;
    int flags =
        po->follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Also keeps other Bullet code from treating the trigger as solid.
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    po->object->setCollisionFlags(flags);
    // With forced bounds updates off, Bullet refreshes the bounds of active objects. A follower
    // therefore stays awake, while a static one sleeps and has its bounds updated by SyncToBullet
    // when it moves.
    po->object->setActivationState(po->follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    po->group = po->follows ? kGroupFollow : kGroupStatic;
    // The static mask leaves out the static group, so two static colliders make no pair.
    po->mask =
        po->follows ? (kGroupStatic | kGroupBody | kGroupFollow) : (kGroupBody | kGroupFollow);
    bullet_->world.addCollisionObject(po->object.get(), po->group, po->mask);
    c.own_ = po.get();
    objects_.push_back(std::move(po));
}

// Frees the object, so callers clear their own pointer to it first. Null is accepted.
void PhysicsWorld::RemoveObject(PhysicsObject* o) {
    if (!o) return;
    // The remembered pairs hold plain pointers to the object and must go before it is freed. No
    // Leave is sent for them, and if the collider is added again its overlaps begin anew with
    // Enter.
    ForgetPairs(o);
    if (auto* rb = o->Rigid())
        bullet_->world.removeRigidBody(rb);
    else
        bullet_->world.removeCollisionObject(o->object.get());
    std::erase_if(objects_, [&](auto& p) { return p.get() == o; });
}

void PhysicsWorld::ForgetPairs(const PhysicsObject* o) {
    std::erase_if(touching_, [&](const Pair& p) { return p.key.a == o || p.key.b == o; });
}

void PhysicsWorld::AddCollider(Collider& c) {
    c.registered_ = true;
    // Recorded before building, so that Edited compares later values with the ones used here.
    c.applied_ = c.Current();
    c.scaleSeenAt_ = Transform::ScaleEdits();
    colliders_.push_back(&c);
    RigidBody* own = c.Object().Get<RigidBody>();
    // A solid collider on the body's own object becomes part of the body, and its own_ stays null.
    // A trigger, or a collider on a child object, stands alone and follows.
    if (own && own->obj_ && !c.IsTrigger()) {
        RebuildBody(*own);
        return;
    }
    AddStandalone(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    // Cleared before the rebuild below, which skips unregistered colliders and so leaves this one
    // out.
    c.registered_ = false;
    std::erase(colliders_, &c);
    if (c.own_) {
        PhysicsObject* o = c.own_;
        c.own_ = nullptr;
        RemoveObject(o);
        return;
    }
    RigidBody* own = c.Object().Get<RigidBody>();
    if (own && own->obj_) RebuildBody(*own);
}

void PhysicsWorld::ReaddSubtree(SceneObject& root) {
    // Colliders below a body change from static to following (or back).
    std::vector<Collider*> all;
    root.FindAllInChildren<Collider>(all, false);
    for (Collider* c : all) {
        // Without an object of its own it is part of a body, or not in the world, and has no
        // static or following state to change.
        if (!c->own_) continue;
        RemoveCollider(*c);
        AddCollider(*c);
    }
}

void PhysicsWorld::AddBody(RigidBody& b) {
    auto po = std::make_unique<PhysicsObject>();
    po->sceneObject = &b.Object();
    po->body = &b;
    po->serial = nextSerial_++;
    // RebuildBody reads this pointer, so it is set first. The rebuild takes in the object's own
    // solid colliders; re-adding the subtree afterwards lets the rest see that they now have a
    // body to follow.
    b.obj_ = po.get();
    objects_.push_back(std::move(po));
    RebuildBody(b);
    ReaddSubtree(b.Object());
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    PhysicsObject* o = b.obj_;
    // Cleared first, so that AddCollider finds no body to join and lets the solid colliders stand
    // alone.
    b.obj_ = nullptr;
    RemoveObject(o);
    // Its solid colliders now stand on their own.
    for (Collider* c : b.Object().GetAll<Collider>())
        if (c->registered_ && !c->own_) AddStandalone(*c);
    ReaddSubtree(b.Object());
}

// Builds the Bullet body anew from its registered solid colliders, keeping its entry, serial and
// velocity. Used when the set of colliders or the kinematic flag changes; other fields go through
// ApplyBodyFields.
void PhysicsWorld::RebuildBody(RigidBody& b) {
    PhysicsObject* po = b.obj_;
    if (!po) return;
    Vec3 velocity{0.f}, angular{0.f};
    // False on the call from AddBody, when there is no Bullet body to take out yet.
    bool existed = po->object != nullptr;
    if (existed) {
        btRigidBody* old = po->Rigid();
        velocity = FromBt(old->getLinearVelocity());
        angular = FromBt(old->getAngularVelocity());
        // Contacts that go on through a rebuild are reported again as new ones.
        ForgetPairs(po);
        // The old body must leave the world before BuildShape frees the shapes it points to.
        bullet_->world.removeRigidBody(old);
    }
    po->colliders.clear();
    po->collider = nullptr;
    po->colliderRef = nullptr;
    for (Collider* c : b.Object().GetAll<Collider>()) {
        if (!c->registered_ || c->IsTrigger()) continue;
        if (c->own_) {  // was standing alone: join the body
            PhysicsObject* alone = c->own_;
            // Cleared before RemoveObject frees what it points to.
            c->own_ = nullptr;
            RemoveObject(alone);
        }
        po->colliders.push_back(c);
    }
    btCollisionShape* shape =
        BuildShape({po->colliders.begin(), po->colliders.end()}, po->compound, po->shapes);
    if (!po->colliders.empty()) {
        // The first collider speaks for the whole body: reports name it, and its friction and
        // bounciness apply to all of them.
        po->collider = po->colliders.front();
        po->colliderRef = po->collider;
    }
    // A body with no solid collider still falls; it meets nothing.
    if (!shape) {
        // Bullet needs some shape; the empty mask set below keeps this one from meeting anything,
        // and rays skip it too.
        po->shapes.push_back(std::make_unique<btSphereShape>(0.05f));
        shape = po->shapes.back().get();
    }
    // Bullet takes zero mass to mean a body that forces do not move.
    float mass = b.isKinematic ? 0.f : std::max(b.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
    po->motion = std::make_unique<KinematicMotion>();
    po->motion->target = PoseOf(b.Object());
    // A kinematic body alone gets the motion object, from which Bullet reads its target. A dynamic
    // one starts from the transform set below.
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.isKinematic ? po->motion.get() : nullptr,
                                                  shape, inertia);
    info.m_startWorldTransform = po->motion->target;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(po);
    po->object = std::move(rb);
    po->group = kGroupBody;
    po->mask = po->colliders.empty() ? 0 : (kGroupStatic | kGroupBody | kGroupFollow);
    if (po->collider) {
        po->object->setFriction(po->collider->Friction());
        po->object->setRestitution(po->collider->Bounciness());
    }
    // Before the body is added, so that Bullet sees the kinematic flag and the gravity setting
    // when it takes the body in.
    ApplyBodyFields(b);
    btRigidBody* body = po->Rigid();
    po->hears = std::any_of(b.Object().Components().begin(), b.Object().Components().end(),
                            [](auto& k) { return k->HearsTriggers(); });
    bullet_->world.addRigidBody(body, po->group, po->mask);
    if (!b.isKinematic) {
        // Carries the old motion over, less any frozen axis, whose factor is 0.
        body->setLinearVelocity(ToBt(velocity) * body->getLinearFactor());
        body->setAngularVelocity(ToBt(angular) * body->getAngularFactor());
    }
    Transform& t = b.Object().GetTransform();
    // Marks the transform as known, so SyncToBullet does not mistake it for a move made by the
    // game.
    po->lastPos = t.Position();
    po->lastRot = t.Rotation();
}

// Applies everything that can change without a new body. Drag becomes a damping that Bullet raises
// to the power of dt: drag 2 gives 1 - e^-2, about 0.865, so after one second e^-2 of the speed is
// left, whatever the step length.
void PhysicsWorld::ApplyBodyFields(RigidBody& b) {
    PhysicsObject* po = b.obj_;
    if (!po || !po->object) return;
    b.applied_ = b.Current();
    btRigidBody* rb = po->Rigid();
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    // Bodies are kept from sleeping, so a change in gravity or support needs no wake-up call.
    rb->setActivationState(DISABLE_DEACTIVATION);
    uint32_t c = b.constraints;
    // A factor of 0 cancels all solver motion on that axis, 1 leaves it alone.
    rb->setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                  c & kFreezePositionZ ? 0 : 1));
    rb->setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                   c & kFreezeRotationZ ? 0 : 1));
    // Per-second drag as a damping fraction, close to v *= 1 - drag * dt at small steps.
    rb->setDamping(1.f - std::exp(-std::max(b.drag, 0.f)),
                   1.f - std::exp(-std::max(b.angularDrag, 0.f)));
    // Our gravity, not the world's: Bullet resets it on every add otherwise.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(b.useGravity && !b.isKinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    if (!b.isKinematic) {
        float mass = std::max(b.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // Inertia depends on mass and shape together, so it is worked out again whenever the
        // fields are applied.
        rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        // Takes away speed the body already had along an axis that has just been frozen.
        rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
        rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
    } else {
        rb->setMassProps(0.f, btVector3(0, 0, 0));
        // A body that turns kinematic must not keep drifting with its old speed.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::RefreshHearing() {
    uint64_t added = engine_.GetScene().TriggerHearersAdded();
    // The scene counts added hearers, so a step with no new one costs a single comparison.
    if (added == hearersSeen_) return;
    hearersSeen_ = added;
    for (auto& po : objects_) {
        if (po->hears || !po->object) continue;
        auto& comps = po->sceneObject->Components();
        if (!std::any_of(comps.begin(), comps.end(), [](auto& k) { return k->HearsTriggers(); }))
            continue;
        // Its pairs with triggers were filtered out: find them again.
        po->hears = true;
        bullet_->world.refreshBroadphaseProxy(po->object.get());
    }
}

void PhysicsWorld::PickUpEdits() {
    RefreshHearing();
    // Only a set field or a scale moved anywhere can make a collider differ from what it was
    // built from; then each is compared as before, so a value set back rebuilds nothing.
    uint64_t scales = Transform::ScaleEdits();
    if (edited_ || scales != scaleEditsSeen_) {
        // Cleared before the rebuilds, so an edit noted from here on waits for the next pick-up
        // instead of being lost.
        edited_ = false;
        scaleEditsSeen_ = scales;
        std::vector<Collider*> edited;
        // Collected first, because removing and adding changes colliders_ while it would be
        // walked.
        for (Collider* c : colliders_)
            if (c->Edited()) edited.push_back(c);
        for (Collider* c : edited) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
    }
    // By index, since RebuildBody can erase an entry from objects_ when a lone collider joins its
    // body, which would break an iterator.
    for (size_t i = 0; i < objects_.size(); ++i) {
        RigidBody* b = objects_[i]->body;
        if (!b || b->Current() == b->applied_) continue;
        // The kinematic flag decides whether the body has a motion object, which is fixed at
        // construction, so this change needs a rebuild.
        if (b->isKinematic != b->applied_.kinematic)
            RebuildBody(*b);
        else
            ApplyBodyFields(*b);
    }
}

void PhysicsWorld::SyncToBullet() {
    // A collider on its own is pushed only when it moved.
    for (auto& op : objects_) {
        PhysicsObject& o = *op;
        Transform& t = o.sceneObject->GetTransform();
        if (o.body) {
            btRigidBody* rb = o.Rigid();
            if (o.body->isKinematic) {
                // Just the target is set. Bullet reads it in the step and works out the body's
                // velocity from the distance, so what it pushes feels that speed.
                o.motion->target = PoseOf(*o.sceneObject);
            } else if (t.Position() != o.lastPos || t.Rotation() != o.lastRot) {
                // The game moved a dynamic body since the last step: it is put there outright and
                // keeps its velocity.
                btTransform pose = PoseOf(*o.sceneObject);
                rb->setWorldTransform(pose);
                rb->setInterpolationWorldTransform(pose);
            }
            // The pose before the step, which SyncFromBullet restores on frozen axes.
            o.prePos = FromBt(rb->getWorldTransform().getOrigin());
            o.preRot = FromBt(rb->getWorldTransform().getRotation());
        } else if (!o.pushed || t.Position() != o.lastPos || t.Rotation() != o.lastRot) {
            // The first push happens even without a move, because pushed starts false. The offset
            // is part of this pose, while lastPos and lastRot hold the plain transform.
            btTransform pose = PoseOf(o);
            o.object->setWorldTransform(pose);
            o.object->setInterpolationWorldTransform(pose);
            o.lastPos = t.Position();
            o.lastRot = t.Rotation();
            o.pushed = true;
            // A sleeping object's bounds are not refreshed by Bullet, and with old bounds nothing
            // would find it at its new place.
            if (!o.follows) bullet_->world.updateSingleAabb(o.object.get());
        }
    }
}

void PhysicsWorld::SyncFromBullet() {
    for (auto& op : objects_) {
        PhysicsObject& o = *op;
        // Kinematic bodies take their pose from the game, so nothing is read back for them.
        if (!o.body || o.body->isKinematic) continue;
        btRigidBody* rb = o.Rigid();
        btTransform pose = rb->getWorldTransform();
        uint32_t c = o.body->constraints;
        if (c & (kFreezePosition | kFreezeRotation)) {
            // Contact resolution can nudge a frozen axis; hold it exactly.
            btVector3 p = pose.getOrigin();
            if (c & kFreezePositionX) p.setX(o.prePos.x);
            if (c & kFreezePositionY) p.setY(o.prePos.y);
            if (c & kFreezePositionZ) p.setZ(o.prePos.z);
            pose.setOrigin(p);
            // Rotation is restored when all three axes are frozen. With one or two, the angular
            // factor alone holds them.
            if ((c & kFreezeRotation) == kFreezeRotation) pose.setRotation(ToBt(o.preRot));
            // Bullet gets the corrected pose as well, or the nudge would still be there in the
            // next step.
            rb->setWorldTransform(pose);
        }
        Transform& t = o.sceneObject->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read back from the transform instead of using Bullet's value: rounding on the way
        // through a parent's space would otherwise look like a move next step.
        o.lastPos = t.Position();
        o.lastRot = t.Rotation();
    }
}

void PhysicsWorld::PhysicsStep(Engine&, float dt) {
    PickUpEdits();
    SyncToBullet();
    // NearCallback appends during the simulation, so the last step's overlaps must be gone by
    // then.
    bullet_->dispatcher.overlaps.clear();
    // One substep of exactly dt: the caller has already fixed the step length, and Bullet has
    // nothing to split or interpolate.
    bullet_->world.stepSimulation(dt, 1, dt);
    SyncFromBullet();
    Report();
}

// Binary search, so the list must be sorted by key. Returns null when the pair is not in it.
PhysicsWorld::Pair* PhysicsWorld::FindPair(std::vector<Pair>& sorted, const PairKey& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Pair& p, const PairKey& k) { return p.key < k; });
    return it != sorted.end() && it->key == key ? &*it : nullptr;
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const PhysicsObject* a, const PhysicsObject* b) {
    // Lower serial first, so a pair has one key whichever way round Bullet names it: serials 7 and
    // 3 give (3, 7) both times.
    if (b->serial < a->serial) std::swap(a, b);
    return {a->serial, b->serial, a, b};
}

// Records that two objects touch in this step and queues the events for it. An m of null marks a
// trigger overlap, which has a gap but no contact points.
void PhysicsWorld::Touch(PhysicsObject* a, PhysicsObject* b, float closest,
                         const btPersistentManifold* m) {
    PairKey key = KeyOf(a, b);
    // Whether the pair was touching last step sets the limit below: a gap of 0.01 keeps an old
    // pair but does not start a new one.
    Pair* before = FindPair(touching_, key);
    // Hysteresis keeps a resting contact from flickering in and out.
    if (closest > (before ? 0.02f : 0.001f)) return;
    bool trigger = a->trigger || b->trigger;
    // A pair counts once a step, as first found (a compound meets in several manifolds).
    if (before) {
        if (before->seenAt == reports_) return;
        before->seenAt = reports_;
        // Kept apart from trigger, which still tells what the pair was last step and decides the
        // event below.
        before->nowTrigger = trigger;
    } else {
        // A linear search, because fresh_ is not sorted until every pair of the step has been
        // touched.
        for (const Pair& p : fresh_)
            if (p.key == key) return;
        fresh_.push_back({key, trigger});
    }
    // A pair that was solid last step and is a trigger now counts as entering.
    if (trigger) {
        // Only an object that hears triggers is told; the others would do nothing with it.
        auto kind = before && before->trigger ? Pending::Stay : Pending::Enter;
        if (a->hears) events_.push_back({kind, a->colliderRef, b->colliderRef, {}, {}});
        if (b->hears) events_.push_back({kind, b->colliderRef, a->colliderRef, {}, {}});
    } else if (m && (!before || before->trigger)) {
        // A solid contact is reported when it begins and not while it lasts.
        std::vector<ContactPoint> pa, pb;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // The two surfaces can overlap or stand slightly apart, so the point is taken midway.
            Vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            Vec3 normal = FromBt(p.m_normalWorldOnB);  // from b toward a
            pa.push_back({point, normal, p.getDistance()});
            // The same point as b sees it: the normal flips, the distance does not.
            pb.push_back({point, -normal, p.getDistance()});
        }
        // A collider without a body counts as standing still.
        Vec3 va = a->body && a->Rigid() ? FromBt(a->Rigid()->getLinearVelocity()) : Vec3(0.f);
        Vec3 vb = b->body && b->Rigid() ? FromBt(b->Rigid()->getLinearVelocity()) : Vec3(0.f);
        events_.push_back(
            {Pending::Contact, a->colliderRef, b->colliderRef, std::move(pa), vb - va});
        events_.push_back(
            {Pending::Contact, b->colliderRef, a->colliderRef, std::move(pb), va - vb});
    }
}

// Works in three parts: touch every pair Bullet found, merge them with last step's pairs while
// queuing the leaves, then deliver the events. Delivery comes last, when the pair lists are
// complete, because hooks may add or remove colliders.
void PhysicsWorld::Report() {
    events_.clear();
    fresh_.clear();
    // Gives this report a new number; a pair whose seenAt equals it was found in this step.
    ++reports_;
    btDispatcher& d = bullet_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        auto* a = static_cast<PhysicsObject*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsObject*>(m->getBody1()->getUserPointer());
        // Bullet can keep a manifold with no points in it while the bounds still overlap, and that
        // is not a touch.
        if (!a || !b || !a->collider || !b->collider || m->getNumContacts() == 0) continue;
        // The nearest point stands for the whole manifold when Touch applies its limits.
        float closest = 1e9f;
        for (int k = 0; k < m->getNumContacts(); ++k)
            closest = std::min(closest, static_cast<float>(m->getContactPoint(k).getDistance()));
        Touch(a, b, closest, m);
    }
    for (const TriggerOverlap& o : bullet_->dispatcher.overlaps)
        Touch(o.a, o.b, o.distance, nullptr);
    // Leaves in key order; the pairs kept and the new ones merge into the next list.
    std::sort(fresh_.begin(), fresh_.end());
    now_.clear();
    size_t f = 0;
    for (const Pair& p : touching_) {
        // Both lists are sorted and share no key, so one pass keeps the result sorted, as FindPair
        // needs. Kept pairs 2 and 5 with a new 3 become 2, 3, 5.
        if (p.seenAt == reports_) {
            while (f < fresh_.size() && fresh_[f] < p) now_.push_back(fresh_[f++]);
            now_.push_back({p.key, p.nowTrigger});
            continue;
        }
        // Nobody is told when a solid contact ends, so such a pair just drops out.
        if (!p.trigger) continue;
        if (p.key.a->hears)
            events_.push_back({Pending::Leave, p.key.a->colliderRef, p.key.b->colliderRef, {}, {}});
        if (p.key.b->hears)
            events_.push_back({Pending::Leave, p.key.b->colliderRef, p.key.a->colliderRef, {}, {}});
    }
    // New pairs that sort after the last kept one are still left over.
    now_.insert(now_.end(), fresh_.begin() + static_cast<std::ptrdiff_t>(f), fresh_.end());
    // Swapping keeps both lists' memory for the next step.
    touching_.swap(now_);

    for (auto& e : events_) {
        Collider* self = e.self.Get();
        Collider* other = e.other.Get();
        // An earlier event's hook may have destroyed either collider, in which case this event is
        // dropped.
        if (!self || !other || self->IsDestroyed() || other->IsDestroyed()) continue;
        // Taken before any hook runs: a component added by one hears the next event, not this.
        // A trigger event goes only to the components whose class has a trigger hook.
        std::vector<Component*>& receivers = receivers_;
        // The member list is reused for each event to save an allocation.
        receivers.clear();
        bool contactEvent = e.kind == Pending::Contact;
        for (auto& c : self->Object().Components())
            if (contactEvent || c->HearsTriggers()) receivers.push_back(c.get());
        if (contactEvent) {
            Contact contact;
            contact.other = other;
            contact.otherBody = other->AttachedBody();
            contact.otherTag = other->Tag();
            contact.points = e.points;
            contact.relativeVelocity = e.relativeVelocity;
            for (Component* r : receivers)
                if (!r->IsDestroyed() && e.self && e.other) r->OnContact(contact);
            continue;
        }
        for (Component* r : receivers) {
            // Checked again before each call, because the hook just run may have destroyed this
            // receiver or one of the colliders.
            if (r->IsDestroyed() || !e.self || !e.other) continue;
            switch (e.kind) {
                case Pending::Enter:
                    r->OnTriggerEnter(*other);
                    break;
                case Pending::Stay:
                    r->OnTriggerStay(*other);
                    break;
                case Pending::Leave:
                    r->OnTriggerLeave(*other);
                    break;
                case Pending::Contact:
                    break;
            }
        }
    }
}

namespace {
struct LayerRay : btCollisionWorld::ClosestRayResultCallback {
    uint32_t layers;
    bool triggers;
    LayerRay(const btVector3& from, const btVector3& to, uint32_t l, bool t)
        : ClosestRayResultCallback(from, to), layers(l), triggers(t) {}
    // Replaces Bullet's group test with the caller's layers, so static, body and following objects
    // can all be hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* po = static_cast<PhysicsObject*>(obj->getUserPointer());
        if (!po || !po->collider || po->mask == 0) return false;
        if (po->trigger && !triggers) return false;
        int layer = po->collider->Layer();
        // The range test comes first, as shifting by 32 or more is undefined. Layer 3 tests bit 8
        // of the mask.
        return layer >= 0 && layer < 32 && (layers & (1u << layer)) != 0;
    }
};
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    // The direction may have any length, as it is normalised below; one close to zero points
    // nowhere and hits nothing.
    float len = glm::length(direction);
    if (len <= 1e-6f || maxDistance <= 0.f) return false;
    // The way a step begins, so that fields set since the last one count for this ray.
    PickUpEdits();
    SyncToBullet();
    // The ray first searches by bounds, so those of awake objects are brought up to date; static
    // ones were updated in the sync.
    bullet_->world.updateAabbs();
    Vec3 to = origin + direction / len * maxDistance;
    LayerRay ray(ToBt(origin), ToBt(to), layerMask, hitTriggers);
    bullet_->world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        auto* po = static_cast<PhysicsObject*>(ray.m_collisionObject->getUserPointer());
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = FromBt(ray.m_hitNormalWorld);
        // The fraction runs along the whole ray: 0.25 with a maxDistance of 40 is 10 metres.
        hit->distance = ray.m_closestHitFraction * maxDistance;
        hit->collider = po->collider;
    }
    return true;
}

}  // namespace hr::platform
