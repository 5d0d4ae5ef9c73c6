/*
 * Shows a live character in a widget by filming a rig of its own into a texture. OnCreate makes
 * the texture, the first OnActivate builds the rig, and each activation then applies a look and a
 * pose. ShowLook may come before the rig exists, so it records the index in wanted_ and leaves the
 * rest to OnActivate.
 */
#include "ui/UIAvatarController.h"

#include <algorithm>

#include "characters/CharacterTypeController.h"
#include "foundation/GlobalVariables.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Widgets.h"
#include "ui/UICharacterController.h"

namespace hr {

namespace {

// Rigs stand in a row far under the court, apart by more than a rig camera's reach.
constexpr float kRigDepth = -400.f;
constexpr float kRigSpacing = 25.f;
constexpr int kRigRow = 64;
// Shared by all avatar widgets, so each new rig takes the next slot. The row wraps after 64 rigs:
// slot 63 stands at x 1575 and the next rig is back at 0.
int nextRig = 0;

}  // namespace

void UIAvatarController::OnCreate() {
    if (!rawImage) rawImage = Object().Get<platform::RawImage>();
    // The texture matches the widget's size on the reference canvas, within reason.
    platform::Vec2 size{240.f, 300.f};
    if (auto* l = Object().Get<platform::RectLayout>()) size = l->size;
    // Bounds the memory and avoids an empty texture: a widget 600 wide gets 512, one with no width
    // gets 16.
    int w = std::clamp(static_cast<int>(size.x), 16, 512);
    int h = std::clamp(static_cast<int>(size.y), 16, 512);
    renderTexture = std::make_shared<platform::RenderTexture>(w, h);
    if (rawImage) rawImage->texture = renderTexture;
    if (cam) cam->targetTexture = renderTexture;
}

void UIAvatarController::BuildRig() {
    auto& rig = platform::Resources::Instantiate(GetScene(), "UIAvatar", &GetTransform());
    int slot = nextRig++ % kRigRow;
    rig.GetTransform().SetLocalPosition({kRigSpacing * static_cast<float>(slot), kRigDepth, 0.f});
    cam = rig.FindInChildren<platform::Camera>(true);
    characterTypeController = rig.FindInChildren<CharacterTypeController>(true);
    uICharacterController = rig.FindInChildren<UICharacterController>(true);
    // OnCreate ran before this camera existed, so its target is set here.
    if (cam) cam->targetTexture = renderTexture;
}

void UIAvatarController::Apply(int index) {
    if (!characterTypeController) return;
    characterTypeController->SetCharacterWithIND(index);
    int last = static_cast<int>(characterTypeController->characterTypes.size()) - 1;
    // Records the index inside the list. With no types last is -1, and the max keeps the clamp's
    // upper bound from falling below its lower one.
    shown_ = std::clamp(index, 0, std::max(last, 0));
}

void UIAvatarController::OnActivate() {
    if (!cam) BuildRig();
    // With dontSetAuto and no ShowLook yet, wanted_ is -1 and the rig keeps the look it was built
    // with.
    if (!dontSetAuto)
        Apply(player ? GlobalVariables::playerCharacterInd : GlobalVariables::npcCharacterInd);
    else if (wanted_ >= 0)
        Apply(wanted_);
    if (uICharacterController) uICharacterController->SetPose();
}

void UIAvatarController::ShowLook(int index) {
    wanted_ = index;
    if (!cam) return;  // taken when the widget first shows
    Apply(index);
    if (uICharacterController) uICharacterController->SetPose();
}

}  // namespace hr
