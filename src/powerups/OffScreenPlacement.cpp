#include "powerups/OffScreenPlacement.h"

#include <algorithm>
#include <cmath>

#include "foundation/Utilities.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace hr::offscreen {

using platform::Vec2;
using platform::Vec3;

bool OnScreen(Vec2 s, int width, int height) {
    return s.x > 0.f && s.x < static_cast<float>(width) && s.y > 0.f &&
           s.y < static_cast<float>(height);
}

Vec2 KeepInside(Vec2 s, int width, int height) {
    float mx = static_cast<float>(width / 10);
    float my = static_cast<float>(height / 10);
    return {std::clamp(s.x, mx, static_cast<float>(width) - mx),
            std::clamp(s.y, my, static_cast<float>(height) - my)};
}

Placement Place(const platform::Camera& camera, Vec3 target, Vec3 from) {
    const platform::Transform& cam = camera.GetTransform();
    Vec3 c = cam.Position();
    Vec3 f = cam.Forward();
    Vec3 d = target - c;
    float facing = glm::length(d) < 0.00001f ? 0.f : glm::dot(f, glm::normalize(d));
    // Behind the camera the projection flips sides: mirror the point to just in front of it.
    if (facing <= 0.f) {
        target = c + d - f * glm::dot(f, d) * 1.01f;
        // A point in the camera's plane has no projection: take it a hair in front.
        if (glm::dot(f, target - c) < 0.001f) target += f * 0.001f;
    }

    Placement p;
    Vec3 s = camera.WorldToScreenPoint(target);
    Vec3 me = camera.WorldToScreenPoint(from);
    int w = static_cast<int>(camera.pixelSize.x);
    int h = static_cast<int>(camera.pixelSize.y);
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return p;  // no side to point at
    p.onScreen = OnScreen(Vec2(s), w, h);
    if (p.onScreen) return p;

    Vec2 dir(s.x - me.x, s.y - me.y);
    dir = glm::length(dir) < 0.00001f ? Vec2(0.f) : glm::normalize(dir);
    p.angle = Utilities::GetAngleFromVectorFloat(Vec3(dir, 0.f));
    p.position = KeepInside(Vec2(s), w, h);
    return p;
}

void Apply(const Placement& p, const platform::Camera& camera, platform::SceneObject* indicator,
           platform::Transform* arrowHolder) {
    if (!indicator) return;
    if (p.onScreen) {
        indicator->SetActive(false);
        return;
    }
    if (arrowHolder) arrowHolder->SetLocalRotation(platform::EulerDegrees({0.f, 0.f, p.angle}));
    // The canvas is laid out in reference units and scaled to the screen.
    if (auto* layout = indicator->Get<platform::RectLayout>())
        layout->position = p.position / platform::ui::Scale(camera.pixelSize);
    indicator->SetActive(true);
}

}  // namespace hr::offscreen
