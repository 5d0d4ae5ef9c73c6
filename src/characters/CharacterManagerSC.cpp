/*
 * Sets a character up for its side of the court, moves it and answers questions about the ball.
 * Setup binds it to its hoop and positions, and SetOpponent links the other character, which the
 * steal and look rules need. After that OnFrame measures how far the mover travelled and derives
 * magnitude, and MatchMechanics reads magnitude to choose the speed before acting on the state
 * flags. Movement goes through Mover(), which may be another transform than the character's own.
 * Possession is not stored here but read from the shared ball's owner.
 */
#include "characters/CharacterManagerSC.h"

#include <algorithm>

#include "ball/BallController.h"
#include "characters/CharacterTalentController.h"
#include "characters/CharacterTypeController.h"
#include "characters/CourtLayout.h"
#include "characters/GoalTriggerController.h"
#include "characters/HoopController.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "platform/core/Time.h"

namespace hr {

using platform::Quat;
using platform::Transform;
using platform::Vec3;

namespace {
constexpr float kStep = platform::Time::kFixedDeltaTime;

// Drops the height, so directions built from it turn a character about the vertical axis only and
// never tilt it.
Vec3 Flat(Vec3 v) {
    return {v.x, 0.f, v.z};
}

BallController* Ball() {
    return GlobalVariables::ballController.Get();
}

// The rims are levelled on every call, but control locks are lifted only when deciding is true.
// Unlock still checks each character's own state, so one that is stunned or celebrating stays
// locked.
void BallInPlay(platform::Scene& scene, bool deciding) {
    HoopController::LevelRims(scene);  // a dunk left its rim bent until now
    if (!deciding) return;
    if (CharacterManagerSC* p = GlobalVariables::playerManager.Get()) p->Unlock();
    if (CharacterManagerSC* n = GlobalVariables::npcManager.Get()) n->Unlock();
}

// Wherever characters are linked in, a ball coming into play reaches them.
const bool kBallInPlay = (BallController::inPlay = &BallInPlay, true);
}  // namespace

// Falls back to the character's own transform when the template or the network set no mover.
Transform& CharacterManagerSC::Mover() const {
    return mover ? *mover : GetTransform();
}

void CharacterManagerSC::OnCreate() {
    RegisterMessage("FootStep", [this](int) { FootStep(); });
    RegisterMessage("Squeaky", [this](int) { Squeaky(); });
    RegisterMessage("PlayerHitGround", [this](int) { PlayerHitGround(); });
    RegisterCall("CancelCantGrab", [this] { CancelCantGrab(); });
    // For models whose events target the character rather than its controller.
    RegisterMessage("Stand_M", [this](int) { Stand_M(); });
    RegisterMessage("LightingStand_M", [this](int) { LightingStand_M(); });
    RegisterMessage("ExplodeStand_M", [this](int) { ExplodeStand_M(); });
    RegisterMessage("DunkToGround_M", [this](int) { DunkToGround_M(); });
}

void CharacterManagerSC::OnActivate() {
    subscriptions.Add(bus().OnDunkingActiveDeactive, this,
                      &CharacterManagerSC::DunkingActiveDeactive);
    subscriptions.Add(bus().OnGameOver, this, &CharacterManagerSC::GameOver);
}

// The player flag is stored first because the look, hoop, colliders and positions below are all
// chosen by it.
void CharacterManagerSC::Setup(bool _player) {
    player = _player;
    mainCamera = platform::Camera::Main(GetScene());
    inertia = Get<platform::IKInertia>();
    if (auto* talents = Get<CharacterTalentController>()) SetCharacterTalents(*talents);
    SetCharacterType(player);

    // Without a CourtLayout these pointers keep their old values, null by default; the moves,
    // looks and distance queries below test them before use.
    if (auto* court = GetScene().Find<CourtLayout>(true)) {
        auto tf = [](platform::SceneObject* o) { return o ? &o->GetTransform() : nullptr; };
        myHoopController = player ? court->playerHoopController : court->npcHoopController;
        point2Collider = tf(player ? court->playerPoint2Collider : court->npcPoint2Collider);
        point5Collider = tf(player ? court->playerPoint5Collider : court->npcPoint5Collider);
        cornerPos = player ? court->playerCornerPosTransform : court->npcCornerPosTransform;
        endMatchPos = player ? court->playerEndMatchPosTransform : court->npcEndMatchPosTransform;
        santraPos = player ? court->playerSantraPosTransform : court->npcSantraPosTransform;
    }
    // A networked character is not placed here, so networkPlayer must be set before Setup runs.
    // The two sides start facing opposite ways, at yaw 0 and 180.
    if (!networkPlayer && santraPos) {
        Mover().SetPosition(santraPos->Position());
        Mover().SetRotation(platform::EulerDegrees({0.f, player ? 0.f : 180.f, 0.f}));
    }
    // Taken after the placement above, so the first OnFrame does not read the jump to santraPos as
    // running.
    previusPos = Mover().Position();
    if (myHoopController && myHoopController->trigger &&
        myHoopController->trigger->ChildCount() > 0)
        if (auto* goal = myHoopController->trigger->Child(0).Object().Get<GoalTriggerController>())
            goal->characterManagerSC = this;
    // The offset has to be measured before the holder is detached. OnFrame adds it to the hip's
    // position without rotating it, so the holder keeps the same displacement however the hip
    // turns.
    if (particleTrailHolder && hip) {
        particleTrailHolderOffset = particleTrailHolder->Position() - hip->Position();
        particleTrailHolder->SetParent(nullptr, true);  // placed every frame instead
    }
    if (grabBallTrigger) grabBallTrigger->SetActive(true);
    if (pointTrigger) pointTrigger->SetActive(true);
}

// With no other character in the scene the pointer stays as it was.
void CharacterManagerSC::SetOpponent() {
    for (CharacterManagerSC* c : GetScene().FindAll<CharacterManagerSC>(true))
        if (c != this) oppCharacterManagerSC = c;
}

void CharacterManagerSC::SetCharacterTalents(const CharacterTalentController& c) {
    twoPointPercentage = c.twoPointPercentage;
    threePointPercentage = c.threePointPercentage;
    fivePointPercentage = c.fivePointPercentage;
}

void CharacterManagerSC::SetCharacterType(bool _player) {
    if (characterTypeController) characterTypeController->SetCharacter(_player);
}

// The flag is stored inverted: the event says dunking is active, the field says it is off.
void CharacterManagerSC::DunkingActiveDeactive(bool active) {
    dunkingDeavtive = !active;
}

// shootingStart is tested separately because Busy() does not cover a shot's wind-up.
void CharacterManagerSC::Unlock() {
    if (Busy() || shootingStart) return;
    if (BallIsDeactive() || GameIsOver()) return;
    bus().OnLockControlsDone.Raise(this);
}

void CharacterManagerSC::OnFrame() {
    float dt = GetTime().DeltaTime();
    if (particleTrailHolder && hip) {
        particleTrailHolder->SetPosition(hip->Position() + particleTrailHolderOffset);
        particleTrailHolder->SetRotation(Mover().Rotation());
    }
    // Movement measured from where the mover went, smoothed over about 0.15 s.
    Vec3 d = Mover().Position() - previusPos;
    // Splits the movement into sideways and forward parts relative to the model. Height is left
    // out only as far as the model's axes are level.
    Transform& self = GetTransform();
    platform::Vec2 delta{glm::dot(d, self.Right()), glm::dot(d, self.Forward())};
    float t = std::clamp(dt / 0.15f, 0.f, 1.f);
    // A frame of 0.015 s gives t = 0.1, so a tenth of the gap to the new movement is closed;
    // frames of 0.15 s or longer take it over whole.
    smoothDeltaPosition += (delta - smoothDeltaPosition) * t;
    // On a frame with almost no elapsed time the old velocity is kept, which avoids dividing by
    // zero.
    if (dt > 0.00001f) velocity = Vec3(smoothDeltaPosition / dt, 0.f);
    magnitude = glm::length(velocity);
    // Cuts off the smoothing's long tail, so a character that has stopped reads exactly 0.
    if (magnitude < 0.1f) magnitude = 0.f;
    previusPos = Mover().Position();

    // LookAtCamLocal turns the model rather than the mover, which is why the other branch has to
    // bring the local rotation back afterwards.
    if (santra || GameIsOver()) {
        LookAtCamLocal();
    } else {
        // The model eases back to facing where its mover faces.
        float k = std::clamp(dt * 10.f, 0.f, 1.f);
        // With dt = 0.02 a fifth of the remaining turn is made; at 0.1 s or more it is finished at
        // once.
        self.SetLocalRotation(glm::slerp(self.LocalRotation(), platform::IdentityQuat(), k));
    }
}

// Works as a ladder: the first state that applies acts and returns, so the order sets the
// priority. A wind-up outranks a dunk, a dunk outranks the restart walks, and a steal is
// considered only when none of them holds.
void CharacterManagerSC::MatchMechanics() {
    if (GameIsOver()) return;
    if (!freeze && rgBody) rgBody->SetVelocity(Vec3(0.f));  // movement is positional
    // Moving builds speed up step by step to accelerationSpeed, while standing still drops it to
    // the base at once. The clamp also pulls a speed left over from colaSpeed back into range.
    if (colaSpeed)
        speed = Config::colaSpeed;
    else if (magnitude > 0.1f)
        speed = std::clamp(speed + Config::accelerationValue * kStep, Config::speed,
                           Config::accelerationSpeed);
    else
        speed = Config::speed;

    if (shootingStart) {
        LookAtHoop();
        return;
    }
    if (dunking) {
        if (dunkToGround) {
            MoveToDunkGround();
            // The last centimetre is snapped to the floor. dunkToGround is cleared before
            // DunkDone, so the landing is handled once.
            if (Mover().Position().y <= 0.01f) {
                Vec3 p = Mover().Position();
                Mover().SetPosition({p.x, 0.f, p.z});
                dunkToGround = false;
                DunkDone();
            }
            return;
        }
        MoveToDunk();
        LookAtHoop();
        return;
    }
    // Holds the character until the opponent's corner walk is over. The flag is cleared before
    // Unlock asks whether anything else still keeps the controls locked.
    if (santraOpponentCornerWait) {
        LookAtOpponent();
        if (oppCharacterManagerSC && !oppCharacterManagerSC->corner) {
            santraOpponentCornerWait = false;
            Unlock();
        }
        return;
    }
    if (santra) {
        // The restart ends early once both the time-out and its camera are off, even if the
        // character has not reached santraPos.
        if (!GlobalVariables::timeOut && !GlobalVariables::santraCam) {
            SantraDone_M();
            return;
        }
        // santraStill keeps the character on the spot; it then only turns to the opponent, and the
        // restart ends through the check above.
        if (!santraStill) {
            if (DistanceToSantra() <= 0.1f) {
                SantraDone_M();
                return;
            }
            MoveToSantra();
        }
        LookAtOpponent();
        return;
    }
    if (corner) {
        // Adds up the seconds spent in the corner state, including the step on which the character
        // arrives.
        cornerTime += kStep;
        if (DistanceToCorner() <= 0.1f) {
            CornerDone();
        } else {
            MoveToCorner();
            LookAtCorner();
        }
        return;
    }
    if (fall) {
        MoveTo(fallPosition);
        return;
    }
    CharacterManagerSC* opp = oppCharacterManagerSC;
    if (!opp) return;
    // While the opponent dunks, an unstunned character just watches.
    if (opp->dunking && !Stunned()) {
        LookAtOpponent();
        return;
    }
    if (!tryToStealBall && OppHaveBall() && !opp->dunking && !Stunned() && !BallIsDeactive() &&
        DistanceToBall() <= Config::stealBallThre) {
        // Set before the attempt starts, so later steps cannot start another while the flag stays
        // true.
        tryToStealBall = true;
        LookAtBall();
        TryToStealBallE();
    }
}

// Moves at most speed * kStep and never overshoots. With a step of 0.1 and 0.25 to go, it covers
// 0.1, 0.1 and then lands exactly on pos. The landing case also avoids dividing by a zero
// distance.
void CharacterManagerSC::MoveTo(Vec3 pos) {
    Vec3 from = Mover().Position();
    Vec3 to = pos - from;
    float step = speed * kStep;
    float dist = glm::length(to);
    Vec3 next = dist <= step ? pos : from + to / dist * step;
    // The body is used only if it sits on the mover; moving a body placed elsewhere would leave
    // the mover behind.
    if (rgBody && &rgBody->GetTransform() == &Mover())
        rgBody->MovePosition(next);
    else
        Mover().SetPosition(next);
}

void CharacterManagerSC::MoveToDunk() {
    if (myHoopController && myHoopController->dunkPosesHolder &&
        myHoopController->dunkPosesHolder->ChildCount() > 0)
        MoveTo(myHoopController->dunkPosesHolder->Child(0).Position());
}

// The landing spot is the first child of the dunk pose, which is itself the first child of the
// holder. If either is absent, nothing moves.
void CharacterManagerSC::MoveToDunkGround() {
    if (!myHoopController || !myHoopController->dunkPosesHolder) return;
    Transform* holder = myHoopController->dunkPosesHolder;
    if (holder->ChildCount() > 0 && holder->Child(0).ChildCount() > 0)
        MoveTo(holder->Child(0).Child(0).Position());
}

void CharacterManagerSC::MoveToSantra() {
    if (santraPos) MoveTo(santraPos->Position());
}

void CharacterManagerSC::MoveToCorner() {
    if (cornerPos) MoveTo(cornerPos->Position());
}

void CharacterManagerSC::MoveToFall() {
    MoveTo(fallPosition);
}

// Closes a fixed share of the remaining angle per call, so the turn starts fast and slows as it
// nears r.
void CharacterManagerSC::Look(Quat r) {
    Mover().SetRotation(glm::slerp(Mover().Rotation(), r, kStep * 10.f));
}

namespace {
void LookAlong(CharacterManagerSC& c, Vec3 dir) {
    dir = Flat(dir);
    // A target straight above or below has no horizontal direction, so the facing is kept.
    if (glm::length(dir) > 1e-5f) c.Look(platform::LookRotation(dir));
}
}  // namespace

void CharacterManagerSC::LookAtHoop() {
    if (myHoopController && myHoopController->trigger)
        LookAlong(*this, myHoopController->trigger->Position() - Mover().Position());
}

void CharacterManagerSC::LookAtOpponent() {
    if (oppCharacterManagerSC)
        LookAlong(*this, oppCharacterManagerSC->Mover().Position() - Mover().Position());
}

// Aims one forward length beyond the corner point, so on arrival the character faces the way
// cornerPos faces.
void CharacterManagerSC::LookAtCorner() {
    if (cornerPos)
        LookAlong(*this, cornerPos->Position() + cornerPos->Forward() - Mover().Position());
}

// Turns at once instead of easing, because MatchMechanics calls it a single time, just before the
// steal begins.
void CharacterManagerSC::LookAtBall() {
    BallController* ball = Ball();
    if (!ball) return;
    Vec3 dir = Flat(ball->GetTransform().Position() - Mover().Position());
    if (glm::length(dir) > 1e-5f) Mover().SetRotation(platform::LookRotation(dir));
}

void CharacterManagerSC::LookAtCamLocal() {
    if (!mainCamera) return;
    Transform& self = GetTransform();
    Vec3 dir = Flat(mainCamera->GetTransform().Position() - self.Position());
    if (glm::length(dir) <= 1e-5f) return;
    self.SetRotation(glm::slerp(self.Rotation(), platform::LookRotation(dir), kStep * 10.f));
}

void CharacterManagerSC::SetMovementAnimator(float m) {
    if (animator) animator->SetFloat(Config::animatorMagnitude, m);
    if (ballBounceAnimator) ballBounceAnimator->SetFloat(Config::animatorMagnitude, m);
}

// Changes only the two animators; who owns the ball is not touched here.
void CharacterManagerSC::ReleaseBallE() {
    if (animator) animator->SetFloat(Config::animatorBall, 0.f);
    if (ballBounceAnimator) ballBounceAnimator->SetBool(Config::animatorHasBall, false);
}

void CharacterManagerSC::ResetAnimator() {
    SetMovementAnimator(0.f);
    ReleaseBallE();
}

void CharacterManagerSC::FootStep() {
    bus().OnFootStep.Raise();
}

void CharacterManagerSC::Squeaky() {
    bus().OnSqueaky.Raise();
}

// The event carries the trail holder's position, so without a holder it is not raised.
void CharacterManagerSC::PlayerHitGround() {
    if (particleTrailHolder) bus().OnPlayerHitToGround.Raise(particleTrailHolder->Position());
}

bool CharacterManagerSC::IHaveBall() const {
    return Ball() && Ball()->owner == this;
}
// The opponent is tested for null first; otherwise a free ball, whose owner is null, would match a
// missing opponent.
bool CharacterManagerSC::OppHaveBall() const {
    return Ball() && oppCharacterManagerSC && Ball()->owner == oppCharacterManagerSC;
}
// False also when there is no ball at all, so a false answer does not mean that someone holds it.
bool CharacterManagerSC::BallIsFree() const {
    return Ball() && !Ball()->owner;
}
bool CharacterManagerSC::BallIsDeactive() const {
    return Ball() && Ball()->ballIsDeactive;
}
bool CharacterManagerSC::BallIsLightning() const {
    return Ball() && Ball()->lightingBall;
}
bool CharacterManagerSC::BallInAir() const {
    return Ball() && Ball()->ballInAir;
}
bool CharacterManagerSC::GameIsOver() const {
    return GlobalVariables::gameOver;
}
bool CharacterManagerSC::CanShoot() const {
    return IHaveBall() && !shootingStart;
}

float CharacterManagerSC::DistanceToBall() const {
    BallController* ball = Ball();
    // A huge distance stands for "no ball", so tests such as the steal threshold fail without a
    // check of their own.
    if (!ball) return 1e9f;
    Vec3 at = ball->GetTransform().Position();
    // While somebody owns the ball, the distance is taken to the held copy, not to the ball's own
    // transform.
    if (ball->owner && GlobalVariables::holdingBall)
        at = GlobalVariables::holdingBall->GetTransform().Position();
    return Utilities::CalculateDistance2D(GetTransform().Position(), at);
}

namespace {
float ToHoop(const CharacterManagerSC& c, const HoopController* h) {
    if (!h || !h->trigger) return 1e9f;
    return Utilities::CalculateDistance2D(c.GetTransform().Position(), h->trigger->Position());
}
}  // namespace

float CharacterManagerSC::DistanceToMyHoop() const {
    return ToHoop(*this, myHoopController);
}
// Goes through the opponent's own hoop pointer, so it reads 1e9 until SetOpponent and the
// opponent's Setup have run.
float CharacterManagerSC::DistanceToOppHoop() const {
    return ToHoop(*this, oppCharacterManagerSC ? oppCharacterManagerSC->myHoopController : nullptr);
}
// Measured from the character's transform although MoveToSantra moves Mover(), so the 0.1 arrival
// test relies on the character travelling with its mover. The corner distance works the same way.
float CharacterManagerSC::DistanceToSantra() const {
    return santraPos
               ? Utilities::CalculateDistance2D(GetTransform().Position(), santraPos->Position())
               : 1e9f;
}
float CharacterManagerSC::DistanceToCorner() const {
    return cornerPos
               ? Utilities::CalculateDistance2D(GetTransform().Position(), cornerPos->Position())
               : 1e9f;
}

}  // namespace hr
