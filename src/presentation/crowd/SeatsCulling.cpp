/*
 * Switches each child row on or off by whether its position, a single point, falls in the widened
 * view. Nothing happens until Setup has stored a camera, or on undrawn frames.
 */
#include "presentation/crowd/SeatsCulling.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "presentation/crowd/ViewMargin.h"

namespace hr {

void SeatsCulling::Setup() {
    cameraMain = platform::Camera::Main(GetScene());
}

void SeatsCulling::OnFrame() {
    platform::Camera* camera = cameraMain.Get();
    if (!camera || !GetEngine().Drawn()) return;
    for (platform::Transform* row : GetTransform().Children()) {
        bool inView = NearView(*camera, row->Position());
        if (row->Object().ActiveSelf() != inView) row->Object().SetActive(inView);
    }
}

}  // namespace hr
