/*
 * Runs one peer's character in an online match, with the work split by authority. On creation it
 * installs the message handlers, most of which pass an action on to the bound character. The copy
 * with state authority reads the tick's input in FixedUpdateNetwork, moves and turns the body,
 * then considers a shot; it also listens on the event bus and sends control locks on. A copy with
 * neither state nor input authority works out its run animation in OnFrame instead. The character
 * is looked up at each use, so while none is bound those steps are skipped.
 */
#include "online/NetworkPlayer.h"

#include <algorithm>

#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/Utilities.h"
#include "online/ClientPlayerController.h"
#include "online/CourtFrame.h"
#include "online/NetworkGameManager.h"
#include "online/NetworkHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkRunner.h"
#include "ui/GameUIController.h"

namespace hr {

using platform::net::Message;
using platform::net::MsgId;

namespace {
constexpr float kBaseSpeed = 2.5f;  // not Config::speed: the online run has its own
constexpr float kTurnRate = 35.f;

GameUIController* Interface(platform::Scene& scene) {
    return scene.Find<GameUIController>(true);
}
}  // namespace

// With a multiplier of 1 this gives 2.5. InputMechanics moves by it and OnFrame divides by it, so
// movement and run animation stay in step.
float NetworkPlayer::RunSpeed() {
    return kBaseSpeed * Config::networktimeMultiplayerPlayer;
}

void NetworkPlayer::OnCreate() {
    if (!rgBody) rgBody = Get<platform::RigidBody>();
    // Builds a handler for actions that carry no arguments. The returned lambda copies this and
    // fn, so it stays valid after OnCreate returns. It fetches the character when the message
    // arrives: one bound later still works, and with none bound the message is dropped.
    auto character = [this](void (CharacterManagerSC::*fn)()) {
        return [this, fn](const Message&) {
            if (CharacterManagerSC* c = characterManagerSC.Get()) (c->*fn)();
        };
    };
    OnRpc(MsgId::RPC_ClientInfo, [this](const Message& m) {
        if (GameUIController* ui = Interface(GetScene()))
            ui->MultiplayerClientCharacarterInfoToServer(m.Int("charId"), m.Text("userName"), this);
    });
    OnRpc(MsgId::RPC_ServerInfo, [this](const Message& m) {
        platform::net::NetworkRunner* runner = Runner();
        // The manager hears of the arrival before the screens get the data. The screens are also
        // told whether this peer is the server, which is false without a runner.
        if (auto* manager = GetScene().Find<NetworkGameManager>(true)) manager->ServerInfoArrived();
        if (GameUIController* ui = Interface(GetScene()))
            ui->MultiplayerServerCharacarterInfoToClient(m.Int("charId"), m.Text("userName"),
                                                         runner && runner->IsServer());
    });
    // The flag travels as an int and only 1 locks. It lands on the client controller, not on this
    // object's own locked, which LockControl and LockControlDone set.
    OnRpc(MsgId::RPC_Locked, [this](const Message& m) {
        if (ClientPlayerController* c = clientPlayerController.Get())
            c->locked = m.Int("_locked") == 1;
    });
    OnRpc(MsgId::RPC_TryToStealBalll, character(&CharacterManagerSC::TryToStealBallRPC));
    OnRpc(MsgId::RPC_CantStealBalll, character(&CharacterManagerSC::CantStealBallRPC));
    OnRpc(MsgId::RPC_GrabBall, character(&CharacterManagerSC::GrabBallRPC));
    OnRpc(MsgId::RPC_ShootReady, character(&CharacterManagerSC::ShootReadyRPC));
    OnRpc(MsgId::RPC_Shoot, [this](const Message& m) {
        if (CharacterManagerSC* c = characterManagerSC.Get()) c->ShootRPC(m.Int("point"));
    });
    OnRpc(MsgId::RPC_Goal, [this](const Message& m) {
        if (CharacterManagerSC* c = characterManagerSC.Get())
            c->GoalRPC(m.Int("point"), m.Int("slider"), m.Int("goldenBall") == 1);
    });
    OnRpc(MsgId::RPC_DunkStart, character(&CharacterManagerSC::DunkStartRPC));
    OnRpc(MsgId::RPC_DunkDone, character(&CharacterManagerSC::DunkDoneRPC));
    OnRpc(MsgId::RPC_StealBall, character(&CharacterManagerSC::StealBallRPC));
    OnRpc(MsgId::RPC_SantraDone, character(&CharacterManagerSC::SantraDoneRPC));
    OnRpc(MsgId::RPC_CornerDone, character(&CharacterManagerSC::CornerDoneRPC));
    OnRpc(MsgId::RPC_Lighting, character(&CharacterManagerSC::LightingRPC));
    OnRpc(MsgId::RPC_Explode, character(&CharacterManagerSC::ExplodeRPC));
    OnRpc(MsgId::RPC_GameOver, [this](const Message& m) {
        if (CharacterManagerSC* c = characterManagerSC.Get()) c->GameOverRPC(m.Int("result"));
    });
}

void NetworkPlayer::OnActivate() {
    if (HasStateAuthority()) Listen();
}

void NetworkPlayer::OnDeactivate() {
    // Deactivation drops the subscriptions: the next activation makes them anew.
    listening_ = false;
}

void NetworkPlayer::Spawned() {
    // Under the handler, which outlives the scenes the room passes through.
    if (auto* handler = GetScene().Find<NetworkHandler>(true))
        if (handler->Object().IsPersistent()) GetTransform().SetParent(&handler->GetTransform());
    if (HasStateAuthority()) Listen();
}

void NetworkPlayer::Listen() {
    // Activation comes before the spawn gives the authorities, so both call this.
    if (listening_) return;
    listening_ = true;
    // Its own engine's bus: a test may run two phones' engines in one process.
    EventBus& e = GetEngine().Service<EventBus>();
    subscriptions.Add(e.OnLockControls, this, &NetworkPlayer::LockControl);
    subscriptions.Add(e.OnLockControlsDone, this, &NetworkPlayer::LockControlDone);
}

// A null manager locks whichever character is bound here, while a named one must match.
// LockControlDone ignores null, so a lock sent to everyone still needs an unlock that names this
// character.
void NetworkPlayer::LockControl(CharacterManagerSC* characterManager) {
    if (characterManager && characterManager != characterManagerSC.Get()) return;
    locked = true;
    RPC_Locked(true);
}

void NetworkPlayer::LockControlDone(CharacterManagerSC* characterManager) {
    if (!characterManager || characterManager != characterManagerSC.Get()) return;
    locked = false;
    RPC_Locked(false);
}

void NetworkPlayer::FixedUpdateNetwork() {
    // Only the master client's copy moves by input; the client peer's follows the snapshots.
    if (!HasStateAuthority() || locked || !platform::Camera::Main(GetScene())) return;
    CharacterManagerSC* c = characterManagerSC.Get();
    platform::net::InputRecord input;
    if (!GetInput(input)) return;
    // The animation gets the stick's magnitude even below the 0.1 at which InputMechanics stops
    // moving the body, so it settles when the stick is released.
    if (c) c->SetMovementAnimator(Utilities::GetInputMagnitude(input.input.x, input.input.y));
    InputMechanics();
    ShotFromInput(input);
}

bool NetworkPlayer::InputMechanics() {
    platform::net::InputRecord input;
    if (!GetInput(input)) return false;
    inputVector = input.input;
    magnitude = Utilities::GetInputMagnitude(inputVector.x, inputVector.y);
    // The two fields above are already updated, so they show a released stick too; below 0.1 the
    // body neither moves nor turns.
    if (magnitude < 0.1f) return false;
    const float dt = platform::Time::kFixedDeltaTime;
    platform::Transform& self = GetTransform();
    // The step follows the facing held before this tick's turn, so a change of direction bends the
    // path instead of sliding the body sideways. A magnitude of 0.5 at a run speed of 2.5 covers
    // 1.25 a second.
    platform::Vec3 next = self.Position() + self.Forward() * magnitude * RunSpeed() * dt;
    if (platform::RigidBody* body = rgBody.Get())
        body->MovePosition(next);
    else
        self.SetPosition(next);
    platform::Quat want = CourtFrame::InputRotation(inputVector, self.Rotation());
    // Closes a share of the remaining turn, capped at 1 so it can't overshoot. A step of 0.02 s
    // with a multiplier of 1 would give 0.02 * 35 = 0.7.
    self.SetRotation(
        glm::slerp(self.Rotation(), want,
                   std::clamp(dt * kTurnRate * Config::networktimeMultiplayerPlayer, 0.f, 1.f)));
    return true;
}

void NetworkPlayer::ShotFromInput(const platform::net::InputRecord& input) {
    CharacterManagerSC* c = characterManagerSC.Get();
    // The buttons are a bit mask, so other bits don't matter: 3 & MOUSEBUTTON1 is still non-zero.
    if (!c || !(input.buttons & MOUSEBUTTON1) || locked || !c->CanShoot()) return;
    c->ShootReady();
}

void NetworkPlayer::OnFrame() {
    // The client peer sees the other side run at the pace its snapshots move it.
    CharacterManagerSC* c = characterManagerSC.Get();
    if (HasStateAuthority() || HasInputAuthority() || !c) return;
    // In these states the run value is left alone, so it doesn't interfere with the action under
    // way.
    if (c->santra || c->corner || c->dunking || c->shootingStart || c->freeze || c->GameIsOver())
        return;
    // A character magnitude of 1.25 at a run speed of 2.5 gives 0.5; anything faster than a full
    // run is held at 1.
    c->SetMovementAnimator(std::clamp(c->magnitude / RunSpeed(), 0.f, 1.f));
}

}  // namespace hr
