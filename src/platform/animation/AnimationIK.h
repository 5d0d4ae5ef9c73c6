#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr::platform {

class Animator;

// Turns one bone of this object (a head) toward a target after the animator wrote the pose.
// The bone's +z is its facing.
class LookAtIK : public Component {
public:
    Ref<Transform> target;   // nothing happens without one
    float weight = 1.f;      // 0..1 of the turn toward the target
    std::string bonePath;    // relative to this object
    float maxAngle = 70.f;   // degrees the bone turns away from its animated facing at most
    bool onlyShows = false;  // a look only: rests while nothing is drawn

    void Apply();

    void OnActivate() override;
    void OnDeactivate() override;
    void RemapReferences(const CloneMap& map) override {
        target = map.Map(target);
        bone_ = map.Map(bone_);
    }

private:
    Transform* Bone();

    Ref<Transform> bone_;
    std::string bonePathBound_;
    // What the bone held before the last turn, and what the turn left on it: a bone that no
    // animator rewrote since must not be turned a second time.
    Quat base_ = IdentityQuat();
    Quat written_ = IdentityQuat();
    bool wrote_ = false;
};

// Lets the bones of this object's animator trail the animated pose: each frame they close a
// share 1 - exp(-dt / timeConstant) of the gap. Disabled, it leaves the pose as animated.
class IKInertia : public Component {
public:
    float timeConstant = 0.08f;  // seconds; 0 follows the pose exactly

    void Apply(float dt);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    struct Held {
        Quat rotation = IdentityQuat();
        Vec3 position{0.f};
    };
    Animator* FindAnimator();

    // This object's animator, looked up again only after the hierarchy changed.
    Ref<Animator> animator_;
    uint64_t animatorFoundAt_ = ~uint64_t{0};
    std::vector<Held> held_;
    uint64_t binding_ = 0;
    bool primed_ = false;
};

}  // namespace hr::platform
