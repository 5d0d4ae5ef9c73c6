/*
 * Puts a menu character into a newly drawn pose, shows that pose's ball if it has one, and has the
 * ball meshes set up again.
 */
#include "ui/UICharacterController.h"

#include "ball/BasketballMeshController.h"
#include "foundation/Config.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace hr {

int DrawPose(int count, int prev) {
    // With two poses the draw could only give 0, and the loop below would never end once prev was
    // 0.
    if (count < 3) return 0;
    int ind;
    do {
        // The upper bound is excluded: three poses draw 0 or 1 and therefore alternate.
        ind = platform::Random::Range(0, count - 1);
    } while (ind == prev);
    return ind;
}

void UICharacterController::SetPose() {
    for (auto& p : uICharacterPoseSetup)
        if (p.ball) p.ball->SetActive(false);
    if (uICharacterPoseSetup.empty()) return;
    int ind = DrawPose(static_cast<int>(uICharacterPoseSetup.size()), prewInd);
    prewInd = ind;
    if (animator) animator->SetFloat(Config::animatorPoseID, static_cast<float>(ind));
    if (auto* ball = uICharacterPoseSetup[ind].ball) ball->SetActive(true);
    // Searched for once and kept for later poses.
    if (basketballMeshControllers.empty())
        Object().FindAllInChildren(basketballMeshControllers, true);
    for (auto* b : basketballMeshControllers) b->SetTheBall();
}

}  // namespace hr
