/*
 * Carries the match ball from a timed return to the court, through hands, dunks and shots, back to
 * loose physics. Deactivate hides it and schedules ActivateBall by name; Shoot only prepares a
 * flight, which OnPhysicsStep then moves along two curves until the arc ends or a contact stops
 * it. Both endings go through ForceToPhysics, where the forced flag lets the hand-over happen once
 * per shot. Flags such as shot, throwed and hitToGround are shared by these steps, so each change
 * of state resets the ones it ends. On a passive ball the flight, the impulses and the collider
 * switching do nothing.
 */
#include "ball/BallController.h"

#include <algorithm>

#include "ball/BasketballMeshController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/NetworkLinks.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace hr {

using platform::Vec3;

namespace {

// Seconds between curve samples; the ball still moves toward the latest sample on every physics
// step.
constexpr float kUpdateInterval = 0.02f;
constexpr float kFlightSpeed = 20.f;  // m/s toward the current flight target
constexpr float kSpinImpulse = 1.5f;

void ShowTheBall(platform::SceneObject* root) {
    if (!root) return;
    if (auto* looks = root->FindInChildren<BasketballMeshController>(true)) looks->SetTheBall();
}

}  // namespace

void BallController::OnCreate() {
    GlobalVariables::ballController = this;
    rgBody = Object().Get<platform::RigidBody>();
    colider = Object().Get<platform::Collider>();
    // CallLater and CancelCall find these by name, so the strings must match the ones used below.
    RegisterCall("ActivateBall", [this] { ActivateBall(); });
    RegisterCall("CheckBallHitToGround", [this] { CheckBallHitToGround(); });
}

void BallController::Setup() {
    // Calls Deactivate directly, so the opening wait runs locally even in multiplayer, without
    // going through the networked ball.
    Deactivate(Config::matchStartTime, Vec3(0.f, 2.f, 0.f));
    ShowTheBall(&Object());
    ShowTheBall(GlobalVariables::holdingBall.Get());
}

// Clearing the flag does not thaw the body; that waits for a later call that lifts the
// constraints, such as ActivateBall or FreeBall.
void BallController::SetPasif(bool _pasif) {
    pasif = _pasif;
    if (pasif && rgBody) rgBody->SetConstraints(platform::kFreezeAll);
}

void BallController::DeactivateBall(float deactivateTime, Vec3 ballActivatePosition) {
    // Online the networked ball carries the master client's request, with its clock, to both
    // peers; the client peer's own requests go nowhere.
    if (GlobalVariables::multiPlayer) {
        if (NetworkBallLink* net = GlobalVariables::networkBall.Get()) {
            net->DeactivateBall(deactivateTime, ballActivatePosition, GlobalVariables::timer);
            return;
        }
        if (pasif) return;
    }
    Deactivate(deactivateTime, ballActivatePosition);
}

void BallController::Deactivate(float deactivateTime, Vec3 ballActivatePosition) {
    // A check left over from the last shot would deactivate the ball again and replace the
    // position asked for here.
    CancelCall("CheckBallHitToGround");
    ballIsDeactive = true;
    if (ballMeshHolder) ballMeshHolder->SetActive(false);
    activatePosition = ballActivatePosition;
    // A flight cut short here must not carry on, nor leave the collider off, after the return.
    shot = false;
    if (colider) colider->SetEnabled(true);
    Interactable(false);
    if (rgBody) rgBody->SetConstraints(platform::kFreezeAll);
    // A second request replaces the pending return, so the ball comes back once, at the latest
    // position and delay.
    CancelCall("ActivateBall");
    CallLater("ActivateBall", deactivateTime);
    // The flag is still false on the first call, so that one passes without the event and later
    // ones raise it.
    if (!justStarted) bus().OnBallDeactive.Raise();
    justStarted = true;
    if (!pasif) bus().OnLockControls.Raise(nullptr);
}

void BallController::ActivateBall() {
    throwed = false;
    hitToGround = false;
    ballIsDeactive = false;
    if (ballMeshHolder) ballMeshHolder->SetActive(true);
    Interactable(true);
    if (!pasif && rgBody) rgBody->SetConstraints(platform::kFreezeNone);
    ZeroVelocity();
    // After the zeroing: the spin has to survive it. Drawn x, y, z in turn so a seed replays.
    if (!pasif && rgBody) {
        float x = platform::Random::Range(-kSpinImpulse, kSpinImpulse);
        float y = platform::Random::Range(-kSpinImpulse, kSpinImpulse);
        float z = platform::Random::Range(-kSpinImpulse, kSpinImpulse);
        rgBody->AddTorqueImpulse(Vec3(x, y, z));
    }
    GetTransform().SetPosition(activatePosition);
    bus().OnBallActive.Raise();
    GlobalVariables::SetTimeOut(false);
    if (inPlay) inPlay(GetScene(), !pasif);
}

// Clearing throwed also disarms a ground check still pending from a shot, so a caught ball is not
// taken out of play.
void BallController::Grabbed(CharacterManagerSC* cm) {
    owner = cm;
    shot = false;  // a held ball does not fly on
    Interactable(false);
    GetTransform().SetLocalScale(Vec3(1.f));
    ballInAir = false;
    grabbed = true;
    throwed = false;
    hitToGround = false;
}

void BallController::Dunk() {
    shot = false;
    grabbed = false;
    ballInAir = true;
    // Stays set after DunkReleaseBall, until ActivateBall or FreeBall clears it.
    ballIsDeactive = true;
    dunk = true;
    throwed = false;
    hitToGround = false;
    Interactable(false);
    bus().OnLockControls.Raise(nullptr);
}

void BallController::DunkReleaseBall(Vec3 pos) {
    ballInAir = false;
    dunk = false;
    owner = nullptr;
    GetTransform().SetParent(nullptr, true);
    GetTransform().SetPosition(pos);
    // Must come before the push: a kinematic body does not respond to impulses.
    Interactable(true);
    ForceMe(Vec3(0.f, -1.f, 0.f), Config::dunkBallForce);
}

void BallController::FreeBall() {
    shot = false;
    ballIsDeactive = false;
    grabbed = false;
    throwed = false;
    hitToGround = false;
    owner = nullptr;
    GetTransform().SetParent(nullptr, true);
    Interactable(true);
    if (rgBody) rgBody->SetConstraints(platform::kFreezeNone);
    // Raised last, so listeners already find the ball loose and without an owner.
    bus().OnFreeBall.Raise();
}

void BallController::ForceMe(Vec3 direction, float forceValue) {
    if (pasif || !rgBody) return;
    rgBody->AddImpulse(direction * forceValue);
}

void BallController::Shoot(Vec3 sP, Vec3 eP, float _dist) {
    // The owner is cleared below, so a repeated call for the same shot does nothing.
    if (!owner) return;
    throwed = true;
    hitToGround = false;
    CancelCall("CheckBallHitToGround");
    CallLater("CheckBallHitToGround", Config::checkBallHittoGround);

    ballInAir = true;
    whoisShooting = owner;
    owner = nullptr;
    GetTransform().SetParent(nullptr, true);

    Interactable(true);
    ZeroVelocity();
    // Gravity and collisions must not move the ball while the script places it; ForceToPhysics
    // lifts this.
    if (rgBody) rgBody->SetConstraints(platform::kFreezeAll);
    grabbed = false;
    forced = false;
    previous = sP;
    // Off until late in the arc, so the shooter and anything on the way do not deflect it.
    if (colider) colider->SetEnabled(false);

    startPos = sP;
    endPos = eP;
    distance = _dist;
    canPlayNetSound = true;
    canPlayHoopSound = true;

    GetTransform().SetRotation(platform::IdentityQuat());
    if (ballMesh) ballMesh->SetLocalRotation(platform::IdentityQuat());
    GetTransform().SetPosition(startPos);

    // Starts full so the first physics step samples the curves at once; otherwise the ball would
    // head for the previous shot's targetPos.
    _shootTime = kUpdateInterval;
    _time = 0.f;
    float spinY = platform::Random::Range(-140.f, 140.f);
    float spinZ = platform::Random::Range(-200.f, 200.f);
    randomRotation = Vec3(500.f, spinY, spinZ);
    shot = true;
}

void BallController::OnPhysicsStep() {
    if (!shot || pasif || !perfectShotCurveXZ || !perfectShotCurveY) return;
    const float dt = GetTime().FixedDeltaTime();
    platform::Transform& self = GetTransform();

    if (_shootTime >= kUpdateInterval) {
        if (_time <= 1.f) {
            // Longer shots advance more slowly. At distance 5 the step is 0.75 * 0.036 = 0.027, so
            // _time passes 1 on the 38th sample; at distance 10 it is 0.0195, which takes 52. The
            // distance must stay below 23 for _time to advance.
            _time += 0.75f * (0.036f - (distance - 5.f) / 500.f);
            float xz = perfectShotCurveXZ->Evaluate(_time);
            float y = perfectShotCurveY->Evaluate(_time);
            targetPos.x = startPos.x + xz * (endPos.x - startPos.x);
            targetPos.z = startPos.z + xz * (endPos.z - startPos.z);
            // The height curve is an offset from the end point's height, scaled by distance: 1.5
            // at distance 5, 2.5 at distance 10.
            targetPos.y = endPos.y + y * ((distance - 5.f) / 5.f + 1.5f);

            if (ballMeshHolder) {
                platform::Transform& spin = ballMeshHolder->GetTransform();
                spin.SetLocalRotation(spin.LocalRotation() *
                                      platform::EulerDegrees(randomRotation * dt));
            }

            Vec3 now = self.Position();
            Vec3 v = (now - previous) / dt;
            // Kept for ForceToPhysics, which gives it to the body when the flight ends; the limits
            // cap the speed the ball carries into free play.
            velocity = Vec3(std::clamp(v.x, -6.f, 6.f), std::clamp(v.y, -10.f, 10.f),
                            std::clamp(v.z, -6.f, 6.f));
            previous = now;

            if (_time > 0.8f && colider && !colider->Enabled()) colider->SetEnabled(true);
        } else {
            shot = false;
            ForceToPhysics();
        }
        _shootTime = 0.f;
    }

    Vec3 from = self.Position();
    Vec3 to = targetPos - from;
    float left = glm::length(to);
    float step = kFlightSpeed * dt;
    // Landing exactly on a near target prevents overshoot and avoids dividing by zero when the
    // ball is already there.
    self.SetPosition(left <= step ? targetPos : from + to / left * step);
    _shootTime += dt;
}

void BallController::ForceToPhysics() {
    if (pasif || forced) return;
    if (rgBody) {
        rgBody->SetConstraints(platform::kFreezeNone);
        rgBody->SetVelocity(velocity);
    }
    forced = true;
    bus().OnBallShootTrailEnd.Raise();
}

void BallController::OnContact(const platform::Contact& contact) {
    const std::string& tag = contact.otherTag;
    const bool ground = tag == Config::tagGround;
    const bool backBoard = tag == Config::tagBackBoard;
    const bool hoop = tag == Config::tagHoop;
    const bool net = tag == Config::tagNet;
    // Lets a hoop or net touch through even after its sound has played, as long as the flight has
    // not yet gone over to physics.
    const bool stopsFlight = !forced && (hoop || backBoard || net);
    if (!ground && !backBoard && !(hoop && canPlayHoopSound) && !(net && canPlayNetSound) &&
        !stopsFlight)
        return;

    EventBus& b = bus();
    Vec3 at = contact.points.empty() ? GetTransform().Position() : contact.points.front().point;

    // The client peer's trail ends on the first contact after the shot message set forced.
    if (pasif && forced) {
        b.OnBallShootTrailEnd.Raise();
        forced = false;
    }
    if (ground) {
        Vec3 pos = GetTransform().Position();
        b.OnBallHitToGround.Raise(Vec3(pos.x, 0.f, pos.z));
        ballInAir = false;
        hitToGround = true;
    }
    if (backBoard) b.OnBallHitToBackBoard.Raise(at);
    if (hoop && canPlayHoopSound) {
        b.OnBallHitToHoop.Raise(at);
        // Shoot arms this again, so a ball rattling on the rim reports one hit per shot.
        canPlayHoopSound = false;
    }
    if (net && canPlayNetSound) {
        b.OnBallHitToNet.Raise();
        canPlayNetSound = false;
        ballInAir = false;
    }
    if (!forced && (hoop || backBoard || net)) {
        shot = false;
        ForceToPhysics();
    }
}

void BallController::CheckBallHitToGround() {
    // A shot that was caught, or that reached the floor, needs no rescue; otherwise the ball
    // returns above the centre after 0.1 seconds.
    if (pasif || hitToGround || !throwed) return;
    DeactivateBall(0.1f, Vec3(0.f, 1.f, 0.f));
}

// True makes the ball a solid, simulated body; false makes it a kinematic trigger that passes
// through things.
void BallController::Interactable(bool tf) {
    if (pasif) return;
    if (rgBody) rgBody->SetKinematic(!tf);
    // Only a real change: rebuilding the collider would report its touches anew.
    if (colider && colider->IsTrigger() == tf) colider->SetTrigger(!tf);
}

void BallController::ZeroVelocity() {
    if (!rgBody) return;
    rgBody->SetVelocity(Vec3(0.f));
    rgBody->SetAngularVelocity(Vec3(0.f));
}

}  // namespace hr
