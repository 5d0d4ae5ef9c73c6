#include "ai/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/HoopController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/input/Controls.h"
#include "platform/render/Camera.h"

namespace hr {

using platform::Vec2;
using platform::Vec3;

namespace {
constexpr float kSpotReached = 0.4f;
constexpr float kSettle = 0.2f;

Vec3 Flat(Vec3 v) {
    return {v.x, 0.f, v.z};
}
}  // namespace

float Autopilot::Draw() {
    // splitmix64: small, and the same on every machine.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void Autopilot::OnFirstFrame() {
    me_ = GlobalVariables::playerManager.Get();
    state_ = seed;
    float k = std::clamp(skill, 0, 100) / 100.f;
    if (reaction <= 0.f) reaction = 0.45f - 0.35f * k;
    if (holdTime <= 0.f) holdTime = 4.f - 2.5f * k;
}

void Autopilot::OnFrame() {
    if (!me_ || !me_->mover) return;
    sinceLook_ += GetTime().DeltaTime();
    if (sinceLook_ >= reaction) {
        sinceLook_ = 0.f;
        Decide();
    }
    if (!controls_) controls_ = &GetEngine().Service<platform::Controls>();
    platform::Controls& controls = *controls_;
    Vec3 pos = me_->mover->Position();
    Vec3 to = Flat(target_ - pos);
    float dist = glm::length(to);
    bool arrived = plan_ == Plan::Idle || dist < kSpotReached;
    if (arrived) {
        controls.SetStick(Vec2(0.f));
    } else {
        // The stick is read in the camera's frame, as a thumb on the screen would push it.
        Vec3 f{0.f, 0.f, 1.f};
        if (platform::Camera* cam = platform::Camera::Main(GetScene())) {
            Vec3 cf = Flat(cam->GetTransform().Forward());
            if (glm::length(cf) > 1e-4f) f = glm::normalize(cf);
        }
        Vec3 r{f.z, 0.f, -f.x};
        Vec3 d = to / dist;
        controls.SetStick({glm::dot(d, r), glm::dot(d, f)});
    }
    if (me_->CanShoot()) {
        float dt = GetTime().DeltaTime();
        holding_ += dt;
        atSpot_ = plan_ == Plan::ToSpot && arrived ? atSpot_ + dt : 0.f;
        // A moment to settle on the spot; a defender in the way only delays the shot so long.
        if (atSpot_ >= kSettle || holding_ >= holdTime) {
            controls.ReleaseShot();
            atSpot_ = 0.f;
            holding_ = 0.f;
            haveSpot_ = false;
        }
    } else {
        atSpot_ = 0.f;
        holding_ = 0.f;
    }
}

void Autopilot::Decide() {
    BallController* ball = GlobalVariables::ballController.Get();
    if (!ball) {
        plan_ = Plan::Idle;
        return;
    }
    if (me_->IHaveBall()) {
        if (!haveSpot_) {
            target_ = ChooseSpot();
            haveSpot_ = true;
        }
        plan_ = Plan::ToSpot;
        return;
    }
    haveSpot_ = false;
    if (ball->ballIsDeactive) {
        plan_ = Plan::Idle;
        return;
    }
    CharacterManagerSC* opp = me_->oppCharacterManagerSC;
    if (ball->owner && ball->owner == opp && opp->mover) {
        // Close in on the holder: the steal is tried on its own once near enough.
        plan_ = Plan::Defend;
        target_ = opp->mover->Position();
        return;
    }
    plan_ = Plan::ToBall;
    target_ = ball->GetTransform().Position();
}

Vec3 Autopilot::ChooseSpot() {
    Vec3 here = me_->mover->Position();
    HoopController* hoop = me_->myHoopController;
    if (!hoop || !hoop->trigger) return here;
    Vec3 h = Flat(hoop->trigger->Position());
    Vec3 in = h.z > 0.f ? Vec3(0.f, 0.f, -1.f) : Vec3(0.f, 0.f, 1.f);
    // A full bar is worth a dunk, where dunking is allowed: in close, and the shot request
    // becomes one.
    if (!me_->dunkingDeavtive && me_->slamDunkPoint >= static_cast<float>(Config::slamDunkPoint))
        return h + in * 2.f;
    float r = Draw();
    float side = Draw() < 0.5f ? -1.f : 1.f;
    float k = std::clamp(skill, 0, 100) / 100.f;
    // Better players try the long ones more often.
    if (r < 0.5f - 0.1f * k) return h + in * 2.2f + Vec3(side * (Draw() * 1.2f), 0.f, 0.f);
    if (r < 0.92f - 0.07f * k) return h + in * 3.7f + Vec3(side * (1.2f + Draw() * 1.6f), 0.f, 0.f);
    return h + in * 7.8f + Vec3(side * Draw() * 2.f, 0.f, 0.f);
}

}  // namespace hr
