#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterRules.h"
#include "characters/HoopController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/PlayerStatsController.h"

namespace hr {

using platform::Vec3;

namespace {
BallController* Ball() {
    return GlobalVariables::ballController.Get();
}

// Parents t to holder at its origin, keeping nothing of where it was.
void AttachAtZero(platform::Transform& t, platform::Transform* holder) {
    if (!holder) return;
    t.SetParent(holder, false);
    t.SetLocalPosition(Vec3(0.f));
}
}  // namespace

bool CharacterManagerSC::CanDunk() {
    if (!myHoopController || !myHoopController->trigger) return false;
    return DunkWindowOpen(DistanceToMyHoop(), slamDunkPoint);
}

void CharacterManagerSC::AttachHoldingBallToDunk() {
    if (platform::SceneObject* held = GlobalVariables::holdingBall.Get())
        AttachAtZero(held->GetTransform(), dunkBallHolder);
    ActivateHoldingBall();
}

void CharacterManagerSC::DunkStart() {
    if (!IHaveBall()) {
        LooseBall();
        return;
    }
    AttachHoldingBallToDunk();
    DunkStartE();
    if (colider) colider->SetTrigger(true);  // the dunker passes through the defender
    if (myHoopController && myHoopController->dunkPosesHolder) {
        // The hanging and landing spots are laid out toward +z: turn them to the dunker's side.
        platform::Transform& holder = *myHoopController->dunkPosesHolder;
        Vec3 to = Mover().Position() - holder.Position();
        to.y = 0.f;
        if (glm::length(to) > 1e-5f) holder.SetRotation(platform::LookRotation(to));
    }
    if (BallController* ball = Ball()) {
        AttachAtZero(ball->GetTransform(), dunkBallHolder);
        ball->Dunk();
    }
    bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::DunkStartE() {
    if (networkPlayer)
        networkPlayer->RPC_DunkStart();
    else
        DunkStartRPC();
}

void CharacterManagerSC::DunkStartRPC() {
    dunking = true;
    if (oppCharacterManagerSC) {
        oppCharacterManagerSC->SetMovementAnimator(0.f);
        oppCharacterManagerSC->ReleaseBallE();
    }
    AttachHoldingBallToDunk();
    SetMovementAnimator(0.f);
    ReleaseBallE();
    if (animator) animator->SetTrigger(Config::animatorDunk);
    if (BallController* ball = Ball())
        bus().OnDunkStart.Raise(&ball->GetTransform(), player, Mover().Position().x >= 0.f);
    GlobalVariables::SetTimeOut(true);
}

void CharacterManagerSC::DunkReleaseBall_M() {
    // A stray event outside a dunk must not pull the ball out of someone's hands.
    if (!dunking) return;
    DunkReleaseBallE();
    BallController* ball = Ball();
    if (ball && myHoopController && myHoopController->trigger)
        ball->DunkReleaseBall(myHoopController->trigger->Position());
    slamDunkPoint = 0.f;
}

void CharacterManagerSC::DunkReleaseBallE() {
    DeactivateHoldingBall();
    if (myHoopController) myHoopController->TiltRim();
    Vec3 score = myHoopController && myHoopController->trigger
                     ? myHoopController->trigger->Position()
                     : Mover().Position();
    BallController* ball = Ball();
    PlayerStatsController::AddScore(2, score, player, ball && ball->goldenBall,
                                    ball && ball->fireBall);
    bus().OnDunk.Raise(score, player);
    if (player) bus().OnSlamDunkSlider.Raise(0.f, 0.f, Config::slamDunkSliderZeroSpeed);
}

void CharacterManagerSC::DunkToGroundE() {
    dunkToGround = true;
    if (myHoopController) myHoopController->TiltRim();
    bus().OnDunktoGround.Raise(player);
}

void CharacterManagerSC::DunkDone() {
    DunkDoneE();
    if (colider) colider->SetTrigger(false);
    if (!oppCharacterManagerSC) {
        // Practice: the ball that went through is in play as soon as the dunker lands, and with
        // it the rim is level and the pause ends.
        if (BallController* ball = Ball()) ball->ballIsDeactive = false;
        HoopController::LevelRims(GetScene());
        GlobalVariables::SetTimeOut(false);
    } else {
        SantraDunk();
    }
    Unlock();
}

void CharacterManagerSC::DunkDoneE() {
    if (networkPlayer)
        networkPlayer->RPC_DunkDone();
    else
        DunkDoneRPC();
}

void CharacterManagerSC::DunkDoneRPC() {
    dunking = false;
    bus().OnDunkDone.Raise();
    // The online client peer starts its restart here; the deciding side did it in DunkDone.
    if (OnlineClient()) {
        santra = true;
        SantraDunkE();
        if (oppCharacterManagerSC) oppCharacterManagerSC->CornerE();
    }
}

}  // namespace hr
