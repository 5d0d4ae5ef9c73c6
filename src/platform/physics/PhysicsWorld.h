#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Contact.h"

class btCollisionObject;
class btPersistentManifold;

namespace hr::platform {

class Collider;
class RigidBody;
struct PhysicsObject;
struct BulletParts;

// The rigid-body world: gravity (0, -9.81, 0), one Bullet step per fixed step, then the trigger
// enter/stay/leave and contact reports of that step.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    int Order() const override { return 0; }
    void PhysicsStep(Engine&, float dt) override;

    // The first collider hit along the ray whose object's layer is in the mask.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit = nullptr, bool hitTriggers = true);
    Vec3 Gravity() const { return gravity_; }
    size_t ObjectCount() const { return objects_.size(); }

    // Component side.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void RebuildBody(RigidBody& b);
    void ApplyBodyFields(RigidBody& b);
    PhysicsObject* BodyObject(const RigidBody& b) const;
    void NoteEdit() { edited_ = true; }  // a registered collider's field was set

private:
    // The earlier-made object first, so reports come in the same order whatever the addresses.
    struct PairKey {
        uint64_t first, second;
        const PhysicsObject* a;
        const PhysicsObject* b;
        // Serials are never reused, so they alone order pairs.
        bool operator<(const PairKey& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
        bool operator==(const PairKey& o) const { return first == o.first && second == o.second; }
    };
    struct Pair {
        PairKey key;
        bool trigger;             // as of the step that found it
        bool nowTrigger = false;  // as found again this step
        uint64_t seenAt = 0;      // the step that found it again
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    // An event of the step, reported once the step is over; complete here because the world
    // keeps a vector of them (clang's library wants the element type whole).
    struct Pending {
        enum Kind { Enter, Stay, Leave, Contact } kind;
        Ref<Collider> self, other;
        std::vector<ContactPoint> points;  // as seen by self
        Vec3 relativeVelocity{0.f};
    };

    void AddStandalone(Collider& c);
    void RemoveObject(PhysicsObject* o);
    void ReaddSubtree(SceneObject& root);
    void PickUpEdits();
    void SyncToBullet();
    void SyncFromBullet();
    void Report();
    void ForgetPairs(const PhysicsObject* o);
    void RefreshHearing();
    static PairKey KeyOf(const PhysicsObject* a, const PhysicsObject* b);
    static Pair* FindPair(std::vector<Pair>& sorted, const PairKey& key);
    void Touch(PhysicsObject* a, PhysicsObject* b, float closest, const btPersistentManifold* m);

    Engine& engine_;
    std::unique_ptr<BulletParts> bullet_;
    std::vector<std::unique_ptr<PhysicsObject>> objects_;
    std::vector<Collider*> colliders_;  // registered, to notice edited fields
    // The pairs touching after the last step, sorted by key; the pairs first found this step
    // and the next step's list and its events are built in storage kept from step to step.
    std::vector<Pair> touching_, fresh_, now_;
    uint64_t reports_ = 0;  // steps reported, to stamp the pairs found again
    std::vector<Pending> events_;
    std::vector<Component*> receivers_;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    uint64_t nextSerial_ = 1;
    uint64_t hearersSeen_ = 0;
    bool edited_ = false;
    uint64_t scaleEditsSeen_ = ~uint64_t{0};
};

}  // namespace hr::platform
