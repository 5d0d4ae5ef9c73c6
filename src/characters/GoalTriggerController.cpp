#include "characters/GoalTriggerController.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "platform/physics/Collider.h"

namespace hr {

void GoalTriggerController::OnTriggerEnter(platform::Collider& other) {
    if (!characterManagerSC || other.Tag() != Config::tagBall) return;
    BallController* ball = GlobalVariables::ballController.Get();
    // A ball shot at the other hoop that drops through this one scores for nobody.
    if (ball && ball->whoisShooting == characterManagerSC) Goal();
}

void GoalTriggerController::Goal() {
    characterManagerSC->Goal();
}

}  // namespace hr
