/*
 * Each frame, points an on-screen indicator at the ball, using the camera cached by Reset and the
 * positions of ball and player, and hides it whenever there is nothing to follow.
 */
#include "powerups/BallOffscreenIndicator.h"

#include "ball/BallController.h"
#include "ball/BasketballMeshController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "powerups/OffScreenPlacement.h"

namespace hr {

void BallOffscreenIndicator::OnActivate() {
    subscriptions.Add(bus().OnSceneChange, this, &BallOffscreenIndicator::Reset);
}

void BallOffscreenIndicator::Setup() {
    Reset();
    if (uiBall) uiBall->SetTheBall();
}

void BallOffscreenIndicator::Reset() {
    // Looked up again on each scene change, since the cached camera belongs to the scene it came
    // from.
    mainCamera = platform::Camera::Main(GetScene());
    if (indicator) indicator->SetActive(false);
}

void BallOffscreenIndicator::OnAfterFrame() {
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    BallController* ball = GlobalVariables::ballController.Get();
    // A held ball's object is off; the held look shows in the hands instead.
    bool follow = player && ball && mainCamera && ball->Object().IsActiveInHierarchy() &&
                  !ball->ballIsDeactive && !GlobalVariables::santraCam;
    // Past this test player, ball and camera are set, as the dereferences below need.
    if (!follow) {
        if (indicator) indicator->SetActive(false);
        return;
    }
    offscreen::Apply(offscreen::Place(*mainCamera, ball->GetTransform().Position(),
                                      player->GetTransform().Position()),
                     *mainCamera, indicator, arrowHolder);
}

}  // namespace hr
