#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace hr::platform {

namespace {

// The active cameras in scene order (object creation, then the object's component order), so
// the main camera is the one a walk over the scene would find first.
class CameraList : public EngineSystem {
public:
    explicit CameraList(Engine& e) : engine(&e) {}
    ~CameraList() override;
    Engine* engine;
    std::vector<Camera*> cameras;
};

// Camera::Main runs many times a frame and finding the service was most of its cost; the list
// lives as long as its engine and forgets itself here when it goes.
thread_local CameraList* lastList = nullptr;

CameraList::~CameraList() {
    if (lastList == this) lastList = nullptr;
}

CameraList* ListOf(Engine& engine) {
    if (!lastList || lastList->engine != &engine) {
        CameraList* l = engine.FindService<CameraList>();
        if (!l) return nullptr;
        lastList = l;
    }
    return lastList;
}

size_t IndexOnObject(const Camera& c) {
    const auto& comps = c.Object().Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) return i;
    return comps.size();
}

bool SceneOrder(const Camera* a, const Camera* b) {
    if (a->Object().Id() != b->Object().Id()) return a->Object().Id() < b->Object().Id();
    return IndexOnObject(*a) < IndexOnObject(*b);
}

}  // namespace

void Camera::OnActivate() {
    auto& list = GetEngine().Service<CameraList>().cameras;
    list.insert(std::upper_bound(list.begin(), list.end(), this, SceneOrder), this);
}

void Camera::OnDeactivate() {
    if (auto* l = ListOf(GetEngine())) std::erase(l->cameras, this);
}

Camera* Camera::Main(const Scene& scene) {
    CameraList* list = ListOf(scene.GetEngine());
    if (!list) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : list->cameras) {
        if (&c->GetScene() != &scene || c->IsDestroyed() || c->Object().IsDestroyed() ||
            !c->IsActiveAndEnabled())
            continue;
        if (c->isMain) return c;
        // A camera filming into a texture is never the screen's by default.
        if (!first && !c->targetTexture) first = c;
    }
    return first;
}

Vec3 Camera::ViewPosition() const {
    return GetTransform().Position() + viewShift;
}

const Mat4& Camera::View() const {
    const Transform& t = GetTransform();
    Vec3 p = ViewPosition();
    Quat q = t.Rotation();
    if (!viewSet_ || p != viewPosition_ || q != viewRotation_) {
        // Our cameras look down +z with +x to the right; glm's view space looks down -z with +x
        // to the right, so only z is mirrored.
        Mat4 world = glm::translate(Mat4(1.f), p) * glm::mat4_cast(q);
        Mat4 flip = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));
        view_ = flip * glm::inverse(world);
        viewPosition_ = p;
        viewRotation_ = q;
        viewSet_ = true;
    }
    return view_;
}

const Mat4& Camera::Projection() const {
    Lens now{fieldOfView, aspect, nearClip, farClip};
    if (!lensSet_ || !(now == lens_)) {
        projection_ = glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
        lens_ = now;
        lensSet_ = true;
    }
    return projection_;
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
