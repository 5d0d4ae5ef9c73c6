#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace hr::platform {

class Animator;
class IKInertia;
class LookAtIK;

// The engine's animation service: each frame it steps every active animator, then smooths the
// poses (IKInertia), then turns heads (LookAtIK), each group in the order its members arrived.
// Components join and leave it themselves as they activate and deactivate.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine&) {}

    int Order() const override { return 20; }
    void AnimationUpdate(Engine&, float dt) override;

    void Add(Animator* a) { Join(animators_, a); }
    void Remove(Animator* a) { Leave(animators_, a); }
    void Add(IKInertia* c) { Join(inertias_, c); }
    void Remove(IKInertia* c) { Leave(inertias_, c); }
    void Add(LookAtIK* c) { Join(lookAts_, c); }
    void Remove(LookAtIK* c) { Leave(lookAts_, c); }

    size_t AnimatorCount() const;

private:
    // Members that leave during an update are nulled, and the lists closed up afterwards.
    template <class T>
    void Join(std::vector<T*>& list, T* c) {
        for (T* x : list)
            if (x == c) return;
        list.push_back(c);
    }
    template <class T>
    void Leave(std::vector<T*>& list, T* c) {
        for (T*& x : list)
            if (x == c) x = nullptr;
        if (!updating_) Compact();
    }
    void Compact();

    std::vector<Animator*> animators_;
    std::vector<IKInertia*> inertias_;
    std::vector<LookAtIK*> lookAts_;
    bool updating_ = false;
};

}  // namespace hr::platform
