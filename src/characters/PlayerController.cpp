#include "characters/PlayerController.h"

#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "platform/core/Time.h"
#include "platform/input/Controls.h"

namespace hr {

void PlayerController::OnCreate() {
    rgBody = Object().Get<platform::RigidBody>();
    // The character is published globally here, before the first frame, while Setup waits for
    // OnFirstFrame.
    characterManagerSC = FindInChildren<CharacterManagerSC>(true);
    // The assembly reads this right after the copy is made.
    GlobalVariables::playerManager = characterManagerSC;
}

void PlayerController::OnFirstFrame() {
    mainCamera = platform::Camera::Main(GetScene());
    if (characterManagerSC) characterManagerSC->Setup(true);
}

void PlayerController::OnActivate() {
    subscriptions.Add(bus().OnLockControls, this, &PlayerController::LockControl);
    subscriptions.Add(bus().OnLockControlsDone, this, &PlayerController::LockControlDone);
}

void PlayerController::LockControl(CharacterManagerSC* characterManager) {
    // A null character locks every player controller; otherwise only the one whose character is
    // named.
    if (!characterManager || characterManager == characterManagerSC) locked = true;
}

void PlayerController::LockControlDone(CharacterManagerSC* characterManager) {
    // Unlocking has to name this character: a null event, which can lock, does not unlock.
    if (characterManager && characterManager == characterManagerSC) locked = false;
}

// The engine keeps its services until it goes, so the first answer holds.
platform::Controls& PlayerController::Controls() {
    if (!controls_) controls_ = &GetEngine().Service<platform::Controls>();
    return *controls_;
}

void PlayerController::OnFrame() {
    // A paused match takes no shot: the tap was meant for its menu or nothing.
    if (GetTime().paused) return;
    if (locked || !characterManagerSC || !characterManagerSC->CanShoot()) return;
    if (Controls().ShotReleasedThisFrame()) characterManagerSC->ShootReady();
}

void PlayerController::OnPhysicsStep() {
    if (locked || !characterManagerSC) return;
    auto& controls = Controls();
    float h = controls.GetAxis(Config::horizontal);
    float v = controls.GetAxis(Config::vertical);
    float m = Utilities::GetInputMagnitude(h, v);
    // The run animation follows the stick even inside the dead zone.
    characterManagerSC->SetMovementAnimator(m);
    if (m < 0.1f) return;
    float dt = platform::Time::kFixedDeltaTime;
    platform::Transform& root = GetTransform();
    platform::Vec3 next = root.Position() + root.Forward() * m * characterManagerSC->speed * dt;
    if (rgBody)
        rgBody->MovePosition(next);
    else
        root.SetPosition(next);
    if (mainCamera) {
        platform::Quat want = Utilities::GetInputRotation(h, v, mainCamera->GetTransform(), root);
        root.SetRotation(glm::slerp(root.Rotation(), want, dt * 35.f));
    }
}

}  // namespace hr
