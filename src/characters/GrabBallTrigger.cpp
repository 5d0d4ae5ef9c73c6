/*
 * Offers a free ball to the character on entry and again on each stay report, so a character that
 * refuses at first can still take it later without the ball leaving the volume.
 */
#include "characters/GrabBallTrigger.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "platform/physics/Collider.h"

namespace hr {

void GrabBallTrigger::OnCreate() {
    Object().SetActive(false);
}

void GrabBallTrigger::OnTriggerEnter(platform::Collider& other) {
    Offer(other);
}

void GrabBallTrigger::OnTriggerStay(platform::Collider& other) {
    Offer(other);
}

void GrabBallTrigger::Offer(platform::Collider& other) {
    if (!characterManagerSC || other.Tag() != Config::tagBall) return;
    BallController* ball = GlobalVariables::ballController.Get();
    // Only ownership is checked here; GrabBall itself applies the character's own reasons to
    // refuse, such as the pause after losing the ball.
    if (ball && !ball->owner) characterManagerSC->GrabBall();
}

}  // namespace hr
