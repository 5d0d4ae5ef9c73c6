#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace hr::platform {

class Scene;
class RenderTexture;

// A view into the scene; one camera is the main camera the game renders through. It looks
// along its object's +z with +y up.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.f;
    bool isMain = false;
    // Layers this camera draws, one bit per layer (all by default).
    int cullingMask = -1;
    float aspect = 9.f / 16.f;  // width over height: portrait by default
    Vec2 pixelSize{1080.f, 1920.f};
    // Draws into this texture instead of the screen when set (menu avatars).
    std::shared_ptr<RenderTexture> targetTexture;
    // World-space move of the point the picture is taken from, for framing only: whatever reads
    // the camera's object (aiming, facing it) still sees the unmoved camera.
    Vec3 viewShift{0.f};

    // The active camera marked main, else the first active camera that draws to the screen; null
    // when there is none. Reads the engine's list of active cameras, not the scene.
    static Camera* Main(const Scene& scene);

    // Where the picture is taken from: the object's position plus the view shift.
    Vec3 ViewPosition() const;
    // Kept until the camera moves or its lens fields change.
    const Mat4& View() const;
    const Mat4& Projection() const;
    // (0, 0) bottom-left to (1, 1) top-right of the view; z is the distance in front.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // In pixels, origin bottom-left; z as above.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;

    void OnActivate() override;
    void OnDeactivate() override;

private:
    struct Lens {
        float fieldOfView, aspect, nearClip, farClip;
        bool operator==(const Lens&) const = default;
    };
    mutable Vec3 viewPosition_{0.f};
    mutable Quat viewRotation_ = IdentityQuat();
    mutable Mat4 view_{1.f};
    mutable Lens lens_{0.f, 0.f, 0.f, 0.f};
    mutable Mat4 projection_{1.f};
    mutable bool viewSet_ = false, lensSet_ = false;
};

}  // namespace hr::platform
