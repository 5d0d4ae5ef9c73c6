/*
 * Projects the hoop's meshes and the points of play onto the camera's view and fades the meshes
 * while one of those points lies behind them. OnCreate gathers the meshes into parts_ with their
 * starting opacity, and nothing else fills that list. After a frame, Hiding builds a view box per
 * active mesh and lets HidesPlay test the points against it. OnAfterFrame steadies that answer
 * over time and moves one shared alpha toward its goal.
 */
#include "presentation/HoopFade.h"

#include <algorithm>
#include <array>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"

namespace hr {

using platform::MeshView;
using platform::Vec2;
using platform::Vec3;

// Box and points share view units, so with a margin of 0.03 a box from 0.40 to 0.60 catches x from
// 0.37 to 0.63. No points means nothing is hidden.
bool HidesPlay(const ViewBox& part, std::span<const Vec3> play, float margin) {
    for (Vec3 p : play) {
        if (p.z <= part.nearest) continue;  // in front of the part, or behind the camera
        if (p.x >= part.min.x - margin && p.x <= part.max.x + margin &&
            p.y >= part.min.y - margin && p.y <= part.max.y + margin)
            return true;
    }
    return false;
}

namespace {

// The view box of a mesh's bounding box; nothing when all of it is behind the camera.
bool BoxOnView(const platform::Camera& cam, const MeshView& mesh, ViewBox& out) {
    const platform::Transform& t = mesh.GetTransform();
    Vec3 h = mesh.size * 0.5f;
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i choose the signs: i = 5 gives +x, -y, +z.
        Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        Vec3 v = cam.WorldToViewportPoint(t.TransformPoint(corner));
        // Corners at or before the near plane are left out and the box is built from the rest;
        // with none left, out is not written.
        if (v.z <= cam.nearClip) continue;
        Vec2 xy(v.x, v.y);
        if (!any) {
            out = {xy, xy, v.z};
            any = true;
        } else {
            out.min = glm::min(out.min, xy);
            out.max = glm::max(out.max, xy);
            out.nearest = std::min(out.nearest, v.z);
        }
    }
    return any;
}

// The points of play the camera should always show: each character's feet, middle and head, and
// the ball.
std::vector<Vec3> PlayOnView(const platform::Camera& cam) {
    std::vector<Vec3> play;
    for (CharacterManagerSC* c :
         {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()}) {
        if (!c || !c->Object().IsActiveInHierarchy()) continue;
        Vec3 feet = c->GetTransform().Position();
        for (float up : {0.1f, 1.f, 1.8f})
            play.push_back(cam.WorldToViewportPoint(feet + Vec3(0.f, up, 0.f)));
    }
    if (BallController* ball = GlobalVariables::ballController.Get())
        if (ball->Object().IsActiveInHierarchy())
            play.push_back(cam.WorldToViewportPoint(ball->GetTransform().Position()));
    return play;
}

}  // namespace

void HoopFade::OnCreate() {
    for (platform::Transform* root : {backboard, stanchion}) {
        if (!root) continue;
        std::vector<MeshView*> found;
        root->Object().FindAllInChildren<MeshView>(found, true);
        // The opacity is read once, so later frames multiply the original value and the fade does
        // not compound.
        for (MeshView* m : found) parts_.push_back({m, m->color.a});
    }
}

bool HoopFade::Hiding() const {
    const platform::Camera* cam = platform::Camera::Main(GetScene());
    if (!cam) return false;
    std::vector<Vec3> play = PlayOnView(*cam);
    for (const Part& part : parts_) {
        ViewBox box;
        if (part.mesh->Object().IsActiveInHierarchy() && BoxOnView(*cam, *part.mesh, box) &&
            HidesPlay(box, play, margin))
            return true;
    }
    return false;
}

void HoopFade::OnAfterFrame() {
    // Projecting every part for a picture nobody sees was a fifth of a headless match.
    if (!GetEngine().Drawn()) return;
    const float dt = GetTime().UnscaledDeltaTime();
    bool hiding = hidingNow = Hiding();
    hidingFrames_ = hiding ? hidingFrames_ + 1 : 0;
    clearFor_ = hiding ? 0.f : clearFor_ + dt;
    // Between the two thresholds faded keeps its last value, which stops the flicker.
    if (hidingFrames_ >= 2)
        faded = true;
    else if (clearFor_ >= showDelay)
        faded = false;
    float want = faded ? fadedAlpha : 1.f;
    float step = fadeSpeed * dt;
    // The clamp keeps a long frame from overshooting. At the default speed, 1 down to 0.25 takes
    // 0.75 / 4, about 0.19 s.
    alpha = want < alpha ? std::max(want, alpha - step) : std::min(want, alpha + step);
    for (const Part& part : parts_) part.mesh->color.a = part.opacity * alpha;
}

}  // namespace hr
