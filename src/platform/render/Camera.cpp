#include "platform/render/Camera.h"

#include "platform/core/Scene.h"

namespace hr::platform {

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : scene.FindAll<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->isMain) return c;
        // A camera filming into a texture is never the screen's by default.
        if (!first && !c->targetTexture) first = c;
    }
    return first;
}

Mat4 Camera::View() const {
    // Our cameras look down +z with +x to the right; glm's view space looks down -z with +x to
    // the right, so only z is mirrored.
    const Transform& t = GetTransform();
    Mat4 world = glm::translate(Mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    Mat4 flip = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));
    return flip * glm::inverse(world);
}

Mat4 Camera::Projection() const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 view = View() * Vec4(world, 1.f);
    Vec4 clip = Projection() * view;
    float depth = -view.z;
    if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, depth};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelSize.x, v.y * pixelSize.y, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {screen.x / pixelSize.x, screen.y / pixelSize.y, screen.z};
}

}  // namespace hr::platform
