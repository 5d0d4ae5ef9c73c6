/*
 * Runs the client peer's own character on each physics step, in one of two ways. While play is
 * free, ControlPlayer advances a predicted position with the tick's input, queues that input, and
 * has Reconcile rebuild the prediction when a new snapshot has come. While the controls are locked
 * or the game is over, FixPosRot pulls the character to the networked player and the prediction is
 * dropped. The prediction holds only as long as Step matches the move the master client makes for
 * the same input.
 */
#include "online/ClientPlayerController.h"

#include <algorithm>

#include "characters/CharacterManagerSC.h"
#include "characters/PositionLimitController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "online/CourtFrame.h"
#include "online/NetworkPlayer.h"
#include "platform/core/Time.h"
#include "platform/input/Controls.h"
#include "platform/net/NetworkRunner.h"

namespace hr {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {
// Step multiplies this by dt and a Config factor to get the share of the remaining turn made in
// one step, capped at 1.
constexpr float kTurnRate = 35.f;
// Of a correction, the part still shown after each step: gone to a tenth in about 0.15 s.
constexpr float kEaseKeep = 0.85f;
// Farther off than this the prediction was plainly wrong (a push, a knock-down): no easing.
constexpr float kSnapDistance = 1.5f;
// Inputs the master client has not answered; more than a second of them means it stopped.
constexpr size_t kMaxPending = 50;
}  // namespace

void ClientPlayerController::OnCreate() {
    characterManagerSC = FindInChildren<CharacterManagerSC>(true);
    if (!rgBody) rgBody = Get<platform::RigidBody>();
}

void ClientPlayerController::OnPhysicsStep() {
    CharacterManagerSC* c = characterManagerSC;
    if (!c) return;
    const float dt = platform::Time::kFixedDeltaTime;
    // The engine keeps its services for its life, so the first answer holds.
    if (!controls_) controls_ = &GetEngine().Service<platform::Controls>();
    h = controls_->GetAxis(Config::horizontal);
    v = controls_->GetAxis(Config::vertical);
    platform::RigidBody* body = rgBody.Get();
    // The code below places the body itself, so leftover velocity would add a drift of its own.
    if (!c->freeze && body) body->SetVelocity(Vec3(0.f));
    if (c->colaSpeed)
        c->speed = Config::colaSpeed;
    else if (c->IsMoving())
        c->speed = std::clamp(c->speed + Config::accelerationValue * dt, Config::speed,
                              Config::accelerationSpeed);
    else
        c->speed = Config::speed;
    if (locked || c->GameIsOver() || !networkPlayer) {
        FixPosRot(dt);
        // Inputs queued before a lock are of no use after it; the next free step starts afresh
        // from the networked player.
        ResetPrediction();
        return;
    }
    ControlPlayer(dt);
}

void ClientPlayerController::FixPosRot(float _deltaTime) {
    NetworkPlayer* np = networkPlayer.Get();
    if (!np) return;
    platform::Transform& self = GetTransform();
    Vec3 from = self.Position(), to = np->GetTransform().Position();
    Vec3 d = to - from;
    float dist = glm::length(d), step = 10.f * _deltaTime;
    // The first case lands exactly on the target and keeps a zero distance out of the division.
    // With a dt of 0.02 a step is 0.2 m, so a gap of 0.5 m to a standing target closes in three
    // steps.
    Vec3 next = dist <= step ? to : from + d / dist * step;
    if (platform::RigidBody* body = rgBody.Get())
        body->MovePosition(next);
    else
        self.SetPosition(next);
    float k = std::clamp(10.f * _deltaTime, 0.f, 1.f);
    self.SetRotation(glm::normalize(glm::lerp(self.Rotation(), np->GetTransform().Rotation(), k)));
}

void ClientPlayerController::ResetPrediction() {
    pending_.clear();
    predicting_ = false;
    shownOffset_ = Vec3(0.f);
}

void ClientPlayerController::Step(Vec3& pos, Quat& rot, Vec2 input, float dt) const {
    float magnitude = Utilities::GetInputMagnitude(input.x, input.y);
    if (magnitude < 0.1f) return;
    // The move uses the facing from before this step's turn, so a character pushed sideways runs a
    // curve. Replay depends on this order staying the same.
    pos += (rot * Vec3(0.f, 0.f, 1.f)) * magnitude * NetworkPlayer::RunSpeed() * dt;
    pos.x = std::clamp(pos.x, limitX_.x, limitX_.y);
    pos.z = std::clamp(pos.z, limitZ_.x, limitZ_.y);
    Quat want = CourtFrame::InputRotation(input, rot);
    rot = glm::slerp(rot, want,
                     std::clamp(dt * kTurnRate * Config::networktimeMultiplayerPlayer, 0.f, 1.f));
}

void ClientPlayerController::ControlPlayer(float _deltaTime) {
    NetworkPlayer* np = networkPlayer.Get();
    platform::net::NetworkRunner* runner = np ? np->Runner() : nullptr;
    if (!np || !runner) return;
    if (!predicting_) {
        // From where the master client has the player now.
        predictedPos_ = np->GetTransform().Position();
        predictedRot_ = np->GetTransform().Rotation();
        if (auto* limits = np->Get<PositionLimitController>()) {
            limitX_ = limits->limitX;
            limitZ_ = limits->limitZ;
        }
        // The start already uses the latest snapshot, so only a later one should trigger
        // Reconcile.
        snapshots_ = runner->SnapshotsReceived();
        predicting_ = true;
        // The prediction starts where the character stands, so it does not jump either.
        shownOffset_ = GetTransform().Position() - predictedPos_;
        shownOffset_.y = 0.f;
    }
    Vec2 input = runner->HaveLocalInput() ? runner->LocalInput().input : Vec2(0.f);
    characterManagerSC->SetMovementAnimator(Utilities::GetInputMagnitude(h, v));
    pending_.push_back({runner->Tick(), input});
    if (pending_.size() > kMaxPending) pending_.pop_front();
    Step(predictedPos_, predictedRot_, input, _deltaTime);
    if (runner->SnapshotsReceived() != snapshots_) {
        snapshots_ = runner->SnapshotsReceived();
        // Say 5.0 was shown with no offset and the replay gives 4.8: the offset becomes 0.2, is
        // eased to 0.17 in this step, and the character is placed at 4.97.
        Vec3 shown = predictedPos_ + shownOffset_;
        Reconcile();
        // What is shown stays where it would have been; the difference eases away below.
        shownOffset_ = shown - predictedPos_;
        shownOffset_.y = 0.f;
    }
    if (glm::length(shownOffset_) > kSnapDistance) shownOffset_ = Vec3(0.f);
    shownOffset_ *= kEaseKeep;
    if (clientPlayerHelperRB) clientPlayerHelperRB->MovePosition(predictedPos_);
    PlaceCharacter(predictedPos_ + shownOffset_, predictedRot_);
}

// Needs a live networked player with a runner, which ControlPlayer has checked. With inputs 101 to
// 105 queued and 102 acknowledged, 101 and 102 are dropped and 103 to 105 are replayed in order
// from the snapshot's position.
void ClientPlayerController::Reconcile() {
    NetworkPlayer* np = networkPlayer.Get();
    platform::net::NetworkRunner* runner = np->Runner();
    uint32_t ack = runner->InputAck();
    while (!pending_.empty() && pending_.front().tick <= ack) pending_.pop_front();
    Vec3 pos = np->GetTransform().Position();
    Quat rot = np->GetTransform().Rotation();
    const float dt = platform::Time::kFixedDeltaTime;
    for (const Pending& p : pending_) Step(pos, rot, p.input, dt);
    predictedPos_ = pos;
    predictedRot_ = rot;
}

void ClientPlayerController::PlaceCharacter(Vec3 pos, Quat rot) {
    // Height stays the character's own; the prediction only runs over the ground.
    pos.y = GetTransform().Position().y;
    if (platform::RigidBody* body = rgBody.Get())
        body->MovePosition(pos);
    else
        GetTransform().SetPosition(pos);
    GetTransform().SetRotation(rot);
}

}  // namespace hr
