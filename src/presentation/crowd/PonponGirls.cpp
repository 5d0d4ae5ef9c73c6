/*
 * Keeps one scene object hidden from creation until the end-of-match event, and hides it again on
 * a scene change. On its first frame the controller runs Setup, which hides the object once more
 * and aims the look-at solvers at the main camera.
 */
#include "presentation/crowd/PonponGirls.h"

#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/animation/AnimationIK.h"
#include "platform/render/Camera.h"

namespace hr {

void PonponGirls::OnCreate() {
    Hide();
}

void PonponGirls::OnActivate() {
    subscriptions.Add(bus().OnSceneChange, this, &PonponGirls::Hide);
    subscriptions.Add(bus().OnEndMatchCelebrations, this, &PonponGirls::Show);
}

void PonponGirls::Setup() {
    Hide();
    if (!GlobalVariables::npcManager) return;
    platform::Camera* camera = platform::Camera::Main(GetScene());
    // Without a main camera the targets are set to null.
    platform::Transform* look = camera ? &camera->GetTransform() : nullptr;
    for (platform::LookAtIK* ik : fullBodyIKs)
        if (ik) ik->target = look;
}

void PonponGirls::Hide() {
    if (ponponGirls) ponponGirls->SetActive(false);
}

void PonponGirls::Show() {
    if (ponponGirls) ponponGirls->SetActive(true);
}

void PonponGirlsController::OnFirstFrame() {
    if (auto* g = GetScene().Find<PonponGirls>(true)) g->Setup();
}

}  // namespace hr
