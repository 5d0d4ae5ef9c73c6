/*
 * Runs the per-frame passes over lists that components may change while they are being walked.
 * updating_ stays set across all three passes, so a member that leaves has its slot nulled, and
 * Compact closes the gaps once no loop is running.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationIK.h"
#include "platform/animation/Animator.h"

namespace hr::platform {

namespace {
// Only members there when the pass began run in it; ones that joined wait for the next frame.
template <class T, class F>
void Each(std::vector<T*>& list, F step) {
    // The count is fixed first and slots are read by index, because a member that joins may make
    // the vector reallocate.
    for (size_t i = 0, n = list.size(); i < n; ++i)
        if (T* c = list[i]; c && !c->IsDestroyed() && c->IsActiveAndEnabled()) step(*c);
}
}  // namespace

void AnimationSystem::AnimationUpdate(Engine& engine, float dt) {
    updating_ = true;
    const bool drawn = engine.Drawn();
    Each(animators_, [dt, drawn](Animator& a) {
        // An animator skipped here does not advance, so its time stands still while nothing is
        // drawn.
        if (drawn || !a.onlyShows) a.Step(dt, drawn);
    });
    Each(inertias_, [dt](IKInertia& c) { c.Apply(dt); });
    Each(lookAts_, [drawn](LookAtIK& c) {
        if (drawn || !c.onlyShows) c.Apply();
    });
    updating_ = false;
    Compact();
}

void AnimationSystem::Compact() {
    std::erase(animators_, nullptr);
    std::erase(inertias_, nullptr);
    std::erase(lookAts_, nullptr);
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace hr::platform
