/*
 * Plays the opponent's side. Bus events set the state (chase the ball, defend or attack) and track
 * power-ups; each physics step moves the body to its navigation agent and, once the interval of
 * the state has passed, lets Run make one decision. A decision mostly hands the agent a
 * destination, and an attack may also start the shot routine. Two flags suspend all this: wait,
 * held by the shot routine, and locked, set by the lock events. SetAgent must follow any change of
 * state or interval, because the timer reads a copy.
 */
#include "ai/NPCController.h"

#include <algorithm>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CourtLayout.h"
#include "characters/HoopController.h"
#include "characters/PositionLimitController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace hr {

using platform::Transform;
using platform::Vec3;

namespace {
constexpr float kStep = platform::Time::kFixedDeltaTime;
// Steps summed in single precision fall a hair short of whole intervals (thirty steps of 0.02
// make 0.59999996): without this slack a decision would come one step late.
constexpr float kSumSlack = 1e-5f;
// Closer than this, a destination already handed to the agent is the same spot.
constexpr float kSameSpot = 0.05f;

float Dist2D(Vec3 a, Vec3 b) {
    return Utilities::CalculateDistance2D(a, b);
}

std::vector<Transform*> ChildrenOf(Transform* holder) {
    std::vector<Transform*> out;
    if (!holder) return out;
    for (size_t i = 0; i < holder->ChildCount(); ++i) out.push_back(&holder->Child(i));
    return out;
}

// Null for an empty list, which the callers take to mean that the current target stays.
Transform* Pick(const std::vector<Transform*>& from) {
    if (from.empty()) return nullptr;
    return from[platform::Random::Range(0, static_cast<int>(from.size()))];
}
}  // namespace

// The transform that is moved and measured from: the character's mover, or this object's own when
// there is none.
Transform& NPCController::Body() const {
    if (characterManagerSC && characterManagerSC->mover) return *characterManagerSC->mover;
    return GetTransform();
}

CharacterManagerSC* NPCController::Player() const {
    return GlobalVariables::playerManager.Get();
}

void NPCController::OnCreate() {
    characterManagerSC = FindInChildren<CharacterManagerSC>(true);
    // Published here because others, DynamicDiffuculty among them, reach the opponent through this
    // global.
    GlobalVariables::npcManager = characterManagerSC;
    positionLimit = Object().Get<PositionLimitController>();
    agent = FindInChildren<platform::NavAgent>(true);
    if (agent) {
        // The agent walks on its own; the body follows it.
        agent->GetTransform().SetParent(nullptr, true);
        agent->acceleration = static_cast<float>(Config::agentAcceleration);
    }
}

void NPCController::OnFirstFrame() {
    // Has to precede the warp at the end, which reads the place Setup gave the body.
    if (characterManagerSC) characterManagerSC->Setup(false);
    if (auto* court = GetScene().Find<CourtLayout>(true)) {
        ShootPoseTransforms23 = ChildrenOf(court->npcShotPosesHolder23pts);
        ShootPoseTransforms35 = ChildrenOf(court->npcShotPosesHolder35pts);
    }
    currentShootPoseTransforms = ShootPoseTransforms23;
    // The filtered list must exist before GetShotPos, which draws from it.
    SetShotPosesList();
    GetShotPos();
    // The body was just put on its start spot; the agent starts from there too.
    if (agent) agent->Warp(Body().Position());
}

void NPCController::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnLockControls, this, &NPCController::LockControl);
    subscriptions.Add(e.OnLockControlsDone, this, &NPCController::LockControlDone);
    subscriptions.Add(e.OnFreeBall, this, &NPCController::FreeBall);
    // A ball put into play or just shot is treated like a loose one: all three events lead to
    // ChaseBall.
    subscriptions.Add(e.OnBallActive, this, &NPCController::FreeBall);
    subscriptions.Add(e.OnBallShootTrail, this, &NPCController::FreeBall);
    subscriptions.Add(e.OnGrabBall, this, &NPCController::GrabBall);
    subscriptions.Add(e.OnTimeAboutOver, this, &NPCController::TimeAboutOver);
    subscriptions.Add(e.OnPowerUpSpawn, this, &NPCController::PowerUpSpawned);
    subscriptions.Add(e.OnPowerUpRemove, this, &NPCController::PowerUpRemoved);
    subscriptions.Add(e.OnPowerUpUse, this, &NPCController::PowerUpUse);
    subscriptions.Add(e.OnStopPowerUpStopped, this, &NPCController::PowerUpUseStopped);
    subscriptions.Add(e.OnRocketLaunch, this, &NPCController::RocketLaunch);
}

void NPCController::OnPhysicsStep() {
    CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
    // Counted ahead of the early return, so time spent waiting or locked still adds to how long
    // the ball has been held.
    holding_ = characterManagerSC && characterManagerSC->IHaveBall() ? holding_ + kStep : 0.f;
    // While suspended, the body no longer follows the agent and the decision timer stands still.
    if (wait || locked) {
        if (npc) npc->SetMovementAnimator(0.f);
        return;
    }
    if (npc) npc->SetMovementAnimator(1.f);
    if (agent && characterManagerSC) {
        Transform& body = Body();
        Vec3 at = agent->GetTransform().Position();
        // The floor mesh sits a little above the floor: the body keeps its own height.
        at.y = body.Position().y;
        // Goes through the rigid body only when that sits on the very transform being moved;
        // otherwise the transform is set directly.
        if (characterManagerSC->rgBody && &characterManagerSC->rgBody->GetTransform() == &body)
            characterManagerSC->rgBody->MovePosition(at);
        else
            body.SetPosition(at);
        body.SetRotation(agent->GetTransform().Rotation());
    }
    // The step is added after the reset, so an interval of 0.6 puts decisions exactly thirty steps
    // of 0.02 apart.
    if (_time >= numeratorUpdateTime - kSumSlack) {
        Run();
        _time = 0.f;
    }
    _time += kStep;
}

// Chasing a power-up overrides the state's interval. Whoever ends a chase must therefore clear
// chasePowerUp before calling this, or the chase interval stays.
void NPCController::SetAgent() {
    if (chasePowerUp) {
        numeratorUpdateTime = Config::npc_chaseNumeratorUpdateTime;
        return;
    }
    switch (npcState) {
        case NPCState::Attack:
            numeratorUpdateTime = attackNumeratorUpdateTime;
            break;
        case NPCState::Deffance:
            numeratorUpdateTime = deffenceNumeratorUpdateTime;
            break;
        case NPCState::ChaseBall:
            numeratorUpdateTime = Config::npc_chaseNumeratorUpdateTime;
            break;
        case NPCState::None:
            break;
    }
    // Also undoes the zero turning speed that ShootExecute sets.
    if (agent) agent->angularSpeed = static_cast<float>(Config::agentAngularSpeed);
}

// A chase decided on here starts in the same pass and replaces ball play until a power-up event
// clears the flag. Events go on updating npcState meanwhile, so play resumes in the right state.
void NPCController::Run() {
    if (currentSpawnedPowerUp != PowerUpType::none && !chasePowerUp && goToPowerUp)
        PowerUpDesition();
    if (chasePowerUp) {
        ChasePowerUp();
        return;
    }
    switch (npcState) {
        case NPCState::ChaseBall:
            ChaseBall();
            break;
        case NPCState::Deffance:
            Deffence();
            break;
        case NPCState::Attack:
            Attack();
            break;
        case NPCState::None:
            break;
    }
}

void NPCController::ChaseBall() {
    BallController* ball = GlobalVariables::ballController.Get();
    if (!agent || !characterManagerSC || !ball) return;
    // Set anew with every decision, since ShootExecute leaves the agent's speed at zero.
    agent->speed = characterManagerSC->speed;
    agent->SetDestination(ball->GetTransform().Position());
}

void NPCController::Deffence() {
    BallController* ball = GlobalVariables::ballController.Get();
    CharacterManagerSC* player = Player();
    if (!agent || !characterManagerSC || !ball || !player) return;
    agent->speed = characterManagerSC->speed;
    Vec3 b = ball->GetTransform().Position();
    Vec3 p = player->GetTransform().Position();
    // The ball is the default target. Only when the opponent is nearer the hoop than a moving
    // player does it step into the player's way, a fifth of the distance toward the hoop: with the
    // player at z 0 and the hoop at z 10, it aims for z 2.
    Vec3 target = b;
    if (HoopController* hoop = characterManagerSC->myHoopController) {
        Vec3 h = hoop->GetTransform().Position();
        if (Dist2D(h, Body().Position()) < Dist2D(h, p) && player->IsMoving())
            target = p + (h - p) * 0.2f;
    }
    if (_randomDestTime >= 1.f - kSumSlack) {
        float v = deffenceRandomDestValue;
        // The offset makes defence imprecise: a spread of 0.5 shifts the target by up to half a
        // unit on each axis, and a spread of 0 aims exactly.
        float x = platform::Random::Range(-v, v);
        float z = platform::Random::Range(-v, v);
        randomDest = Vec3(x, 0.f, z);
        _randomDestTime = 0.f;
    }
    _randomDestTime += kStep;
    // A standing player gets no offset and no interception: the opponent goes straight for the
    // ball.
    if (!player->IsMoving()) {
        randomDest = Vec3(0.f);
        target = b;
    }
    Vec3 dest = target + randomDest;
    // After the offset, so that a random shift can't send the agent past the allowed area.
    if (positionLimit) {
        dest.x = std::clamp(dest.x, positionLimit->limitX.x, positionLimit->limitX.y);
        dest.z = std::clamp(dest.z, positionLimit->limitZ.x, positionLimit->limitZ.y);
    }
    agent->SetDestination(dest);
}

// One pass: look for a reason to shoot at once, choose the spot group, make sure the target spot
// is still usable, move it if the player or an obstacle is near, then walk there or shoot on
// arrival. Several steps can call Shoot in the same pass, which Shoot copes with.
void NPCController::Attack() {
    CharacterManagerSC* player = Player();
    if (!agent || !characterManagerSC || !player) return;
    agent->speed = characterManagerSC->speed;
    CheckEmergencyShot();
    int lead = GlobalVariables::playerStats.score - GlobalVariables::npcStats.score;
    // Eleven or more points behind, it turns to the other group of spots; at ten it still uses the
    // first.
    currentShootPoseTransforms = lead >= 11 ? ShootPoseTransforms35 : ShootPoseTransforms23;
    CheckClearShot(currentShootPoseTransforms);
    SetShotPosesList();
    // The target is dropped once the player crowds it or the group has changed, because it is then
    // no longer in the filtered list.
    if (std::find(shotPoses.begin(), shotPoses.end(), currentShotPos) == shotPoses.end())
        GetShotPos();
    Transform& body = Body();
    if (Dist2D(player->GetTransform().Position(), body.Position()) < 1.f) GetFarShotPos();
    auto& physics = GetEngine().Service<platform::PhysicsWorld>();
    // Something within 5 units ahead or 1 unit behind, on the layers of layerMask, makes it draw a
    // spot again. The draw is random and can return the same one.
    if (physics.Raycast(body.Position(), body.Forward(), 5.f, layerMask)) GetFarShotPos();
    if (physics.Raycast(body.Position(), -body.Forward(), 1.f, layerMask)) GetFarShotPos();
    // Asking again for the same spot would restart the path search, and an agent whose path
    // is always pending never counts as arrived.
    if (currentShotPos && (!agent->HasDestination() ||
                           Dist2D(agent->Destination(), currentShotPos->Position()) > kSameSpot))
        agent->SetDestination(currentShotPos->Position());
    // Held too long, it shoots from where it stands: whatever the spots and the player do, an
    // attack always ends.
    if (Arrived() || currentUsedPowerUp == PowerUpType::fireBall || timeAboutOver ||
        holding_ >= kLongestHold)
        Shoot();
}

// Keeps the spots of the current group that are farther from the player than the threshold;
// without a player all of them qualify. The result can be empty.
void NPCController::SetShotPosesList() {
    shotPoses.clear();
    CharacterManagerSC* player = Player();
    for (Transform* t : currentShootPoseTransforms)
        if (!player ||
            Dist2D(t->Position(), player->GetTransform().Position()) > Config::npc_shotPosAddThre)
            shotPoses.push_back(t);
}

void NPCController::GetShotPos() {
    // With every spot crowded by the player there is nothing to pick: keep the current target.
    if (Transform* t = Pick(shotPoses)) currentShotPos = t;
}

// Filters the group afresh with the same threshold, leaving shotPoses as it is.
void NPCController::GetFarShotPos() {
    CharacterManagerSC* player = Player();
    std::vector<Transform*> far;
    for (Transform* t : currentShootPoseTransforms)
        if (!player ||
            Dist2D(t->Position(), player->GetTransform().Position()) > Config::npc_shotPosAddThre)
            far.push_back(t);
    // No spot far enough from the player: stay with the current target rather than search on.
    if (Transform* t = Pick(far)) currentShotPos = t;
}

// Shoots before reaching the target if the opponent already stands near a spot of the group, even
// one the player crowds, provided the player isn't too close to the opponent itself.
void NPCController::CheckClearShot(const std::vector<Transform*>& poses) {
    if (!characterManagerSC) return;
    // With a full bar and a two-point shot due, neither the player's distance nor the spots
    // matter.
    if (characterManagerSC->point == 2 &&
        characterManagerSC->slamDunkPoint >= static_cast<float>(Config::slamDunkPoint)) {
        Shoot();
        return;
    }
    CharacterManagerSC* player = Player();
    Vec3 me = Body().Position();
    if (player && Dist2D(player->GetTransform().Position(), me) < clearShotPlayerDistCheck) return;
    for (Transform* t : poses)
        if (Dist2D(t->Position(), me) <= clearShotPositionDistCheck) {
            Shoot();
            return;
        }
}

// Gets the shot off before the player picks up a lightning or ice power-up. With a check distance
// of 3, a player 2 away and the opponent 4 away trigger it; at 2 and 1 the opponent is nearer, so
// it doesn't.
void NPCController::CheckEmergencyShot() {
    if (currentSpawnedPowerUp != PowerUpType::lighting && currentSpawnedPowerUp != PowerUpType::ice)
        return;
    CharacterManagerSC* player = Player();
    if (!player) return;
    float playerD = Dist2D(player->GetTransform().Position(), currentSpawnedPowerUpPos);
    float mine = Dist2D(Body().Position(), currentSpawnedPowerUpPos);
    if (playerD < mine && playerD <= emergencyShotDistCheck) Shoot();
}

void NPCController::Shoot() {
    // A shot under way is left alone: stopping its routine during a pause would skip the line that
    // clears wait, and the controller would stay suspended.
    if (wait) return;
    if (shootExecuteCor && IsRoutineRunning(shootExecuteCor)) StopRoutine(shootExecuteCor);
    shootExecuteCor = StartRoutine(ShootExecute());
}

// Holds the controller still for a random aiming pause, shoots, and waits again before play goes
// on. Both ways through reach the end, so wait is cleared even when there was nothing left to
// shoot.
platform::Routine NPCController::ShootExecute() {
    wait = true;
    if (agent) {
        agent->speed = 0.f;
        agent->angularSpeed = 0.f;
    }
    co_await Wait(platform::Random::Range(shootDelay.x, shootDelay.y));
    // A ball lost during the pause is no longer there to shoot.
    if (npcState == NPCState::Attack && characterManagerSC && characterManagerSC->IHaveBall()) {
        characterManagerSC->ShootReady();
        // The next attack then starts out for a newly drawn spot, not the one just used.
        GetShotPos();
        co_await Wait(Config::npc_shotWaitTime);
    }
    wait = false;
    // Brings back the turning speed and the interval; the forward speed returns with the next
    // decision.
    SetAgent();
}

// A path still being computed says nothing about distance, so it counts as not arrived. Within the
// stopping distance, the agent must also have no path left or have come to a full stop.
bool NPCController::Arrived() const {
    if (!agent) return false;
    if (agent->PathPending() || agent->RemainingDistance() > agent->stoppingDistance) return false;
    if (!agent->HasPath()) return true;
    return agent->Velocity() == Vec3(0.f);
}

// Decides whether the spawned power-up is worth leaving the ball for. A refusal isn't final:
// goToPowerUp stays set, so the next decision asks again with new distances.
void NPCController::PowerUpDesition() {
    if (!characterManagerSC) return;
    Vec3 me = Body().Position();
    float d = Dist2D(me, currentSpawnedPowerUpPos);
    // The huge defaults stand for a missing hoop or ball, so comparisons with them come out as if
    // it were very far away.
    float toHoop = 1e9f;
    if (HoopController* hoop = characterManagerSC->myHoopController)
        toHoop = Dist2D(me, hoop->GetTransform().Position());
    float toBall = 1e9f;
    if (BallController* ball = GlobalVariables::ballController.Get())
        toBall = Dist2D(me, ball->GetTransform().Position());
    const bool chase = npcState == NPCState::ChaseBall;
    const bool defend = npcState == NPCState::Deffance;
    const bool attack = npcState == NPCState::Attack;
    bool go = false;
    switch (currentSpawnedPowerUp) {
        case PowerUpType::cola:
            // When attacking, it must be nearer than the hoop: 3 away with the hoop at 5 is taken,
            // 6 away is not.
            go = ((chase || defend) && d <= Config::colaPowerUpChaseThre) || (attack && d < toHoop);
            break;
        case PowerUpType::ice:
            go = ((chase || defend) && d <= Config::icePowerUpChaseThre) || (attack && d < toHoop);
            break;
        case PowerUpType::fireBall:
            go = attack && d <= Config::fireballPowerUpChaseThre;
            break;
        case PowerUpType::lighting:
            // While chasing, it is the ball that must be far off; the distance to the power-up
            // itself isn't looked at.
            go = (chase && toBall >= Config::lightingChaseBallPowerUpChaseThre) ||
                 (defend && d <= Config::lightingDeffencePowerUpChaseThre);
            break;
        case PowerUpType::rocket:
            go = (chase || defend) && d <= Config::rocketPowerUpChaseThre;
            break;
        case PowerUpType::goldenBall:
            go = attack && d <= Config::goldenballPowerUpChaseThre;
            break;
        case PowerUpType::none:
            break;
    }
    if (!go) return;
    chasePowerUp = true;
    SetAgent();
}

void NPCController::ChasePowerUp() {
    if (!agent || !characterManagerSC) return;
    agent->speed = characterManagerSC->speed;
    agent->SetDestination(currentSpawnedPowerUpPos);
}

// A null who addresses everybody, so it locks this character too; the release must name the
// character.
void NPCController::LockControl(CharacterManagerSC* who) {
    if (who && who != characterManagerSC) return;
    locked = true;
    if (agent) agent->ResetPath();
}

// The warp is needed because the next step copies the agent's position to the body, which would
// otherwise jump to where the agent had stopped. The agent keeps its own height, that of the floor
// mesh.
void NPCController::LockControlDone(CharacterManagerSC* who) {
    if (!who || who != characterManagerSC) return;
    locked = false;
    if (!agent) return;
    // From where the body stands now, not from where the agent was left.
    Vec3 body = Body().Position();
    Vec3 at = agent->GetTransform().Position();
    agent->Warp({body.x, at.y, body.z});
    agent->GetTransform().SetRotation(Body().Rotation());
}

void NPCController::FreeBall() {
    npcState = NPCState::ChaseBall;
    SetAgent();
}

void NPCController::GrabBall(bool player) {
    npcState = player ? NPCState::Deffance : NPCState::Attack;
    SetAgent();
}

// Stays set: from now on an attack shoots at its next decision without having to arrive.
void NPCController::TimeAboutOver() {
    timeAboutOver = true;
}

void NPCController::PowerUpSpawned(Vec3 pos, PowerUpType type) {
    currentSpawnedPowerUpPos = pos;
    currentSpawnedPowerUp = type;
    // Only the newest power-up may count down; an older routine would set goToPowerUp too early
    // for it.
    if (goToPowerUpCor && IsRoutineRunning(goToPowerUpCor)) StopRoutine(goToPowerUpCor);
    goToPowerUpCor = StartRoutine(GoToPowerUp());
}

platform::Routine NPCController::GoToPowerUp() {
    co_await WaitRealtime(platform::Random::Range(powerUpChaseDelay.x, powerUpChaseDelay.y));
    // It may have been taken or removed during the delay.
    if (currentSpawnedPowerUp != PowerUpType::none) goToPowerUp = true;
}

void NPCController::PowerUpRemoved() {
    currentSpawnedPowerUp = PowerUpType::none;
    currentUsedPowerUp = PowerUpType::none;
    // Cleared ahead of SetAgent, which would otherwise keep the chase interval.
    chasePowerUp = false;
    SetAgent();
    goToPowerUp = false;
}

// A used power-up is off the court, so any chase ends. Its type is remembered because Attack
// shoots at once while a fireball is in use.
void NPCController::PowerUpUse(PowerUpType type, bool) {
    currentSpawnedPowerUp = PowerUpType::none;
    currentUsedPowerUp = type;
    chasePowerUp = false;
    SetAgent();
    goToPowerUp = false;
}

void NPCController::PowerUpUseStopped() {
    currentUsedPowerUp = PowerUpType::none;
}

// Attacked by a rocket while holding the ball, it shoots right away instead of walking on to its
// spot.
void NPCController::RocketLaunch(Transform* target) {
    if (target == &GetTransform() && npcState == NPCState::Attack) Shoot();
}

}  // namespace hr
