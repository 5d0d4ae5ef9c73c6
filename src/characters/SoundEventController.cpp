/*
 * Passes PlaySFX messages on to the event bus as sounds, and reports a floor hit when the
 * character owns the dribbled ball.
 */
#include "characters/SoundEventController.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"

namespace hr {

void SoundEventController::OnCreate() {
    RegisterMessage("PlaySFX", [this](int sId) { PlaySFX(sId); });
}

void SoundEventController::PlaySFX(int sId) {
    // soundId keeps the last positive id for the floor test, while the raised event carries sId as
    // received.
    if (sId > 0) soundId = sId;
    bus().OnPlaySFX.Raise(sId, 0.f);
    BallController* ball = GlobalVariables::ballController.Get();
    if (soundId == 1 && ball && characterManagerSC && ball->owner == characterManagerSC) {
        platform::Vec3 p = GetTransform().Position();
        bus().OnBallHitToGround.Raise({p.x, 0.f, p.z});
    }
}

}  // namespace hr
