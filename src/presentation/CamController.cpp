#include "presentation/CamController.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/LookAtTarget.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace hr {

using platform::SceneObject;
using platform::Transform;
using platform::Vec3;
using Mounts = std::vector<SceneObject*>;

namespace {
constexpr float kStep = platform::Time::kFixedDeltaTime;

// Swaps each slot with itself or a later one, which makes every order equally likely. The upper
// bound n is exclusive, so the index stays inside the list; an empty list skips the loop.
void Shuffle(Mounts& mounts) {
    int n = static_cast<int>(mounts.size());
    for (int i = 0; i < n; ++i) std::swap(mounts[i], mounts[platform::ShowRandom::Range(i, n)]);
}

void DeactivateAll(const Mounts& mounts) {
    for (SceneObject* m : mounts)
        if (m) m->SetActive(false);
}

// Null mounts and mounts without a LookAtTarget are skipped. A null target is stored as it is.
void Aim(const Mounts& mounts, Transform* target) {
    for (SceneObject* m : mounts)
        if (auto* look = m ? m->Get<LookAtTarget>() : nullptr) look->lookAtTransform = target;
}

// Limits written the wrong way round still give a value, never undefined behaviour.
float Limit(float v, platform::Vec2 range) {
    // The upper limit is applied last, so it wins if the two are reversed: range (5, 2) gives 2
    // for every v.
    return std::min(std::max(v, range.x), range.y);
}

// Nearest point of a body's axis to p.
Vec3 OnAxis(Vec3 p, Vec3 foot, float height) {
    // With feet at y = 0 and height 2.2, an eye at y = 3 is measured from y = 2.2 and one at y = 1
    // from its own height. The body therefore acts as an upright capsule with round ends.
    return {foot.x, std::clamp(p.y, foot.y, foot.y + height), foot.z};
}

constexpr float kDollyStep = 0.05f, kLongestDolly = 8.f;
// The lowest a picture is taken from: never at the floor.
constexpr float kLowestEye = 0.2f;

// The head on the character rig, as its bones are named under the hip, and the top of the head
// in that bone's frame, hair included.
constexpr std::string_view kHeadUnderHip = "Spine/Chest/Neck/Head";
constexpr Vec3 kTopOfHead{0.f, 0.35f, 0.f};

}  // namespace

// A point exactly on the surface counts as outside, and with no feet every point does.
bool OutsideBodies(Vec3 eye, std::span<const Vec3> feet, BodyRoom room) {
    for (Vec3 f : feet)
        if (glm::length(eye - OnAxis(eye, f, room.height)) < room.radius) return false;
    return true;
}

Vec3 ClearOfBodies(Vec3 eye, Vec3 back, std::span<const Vec3> feet, BodyRoom room) {
    // A hair beyond the surface, so the result passes the test above despite rounding.
    const float r = room.radius * 1.001f;
    const Vec3 start = eye;
    for (int pass = 0; pass < 3 && !OutsideBodies(eye, feet, room); ++pass) {
        for (Vec3 f : feet) {
            Vec3 q = OnAxis(eye, f, room.height);
            Vec3 d = eye - q;
            float len = glm::length(d);
            if (len >= room.radius) continue;
            Vec3 out = len > 1e-4f ? d / len : back;
            if (glm::length(out) <= 1e-4f) out = Vec3(0.f, 1.f, 0.f);
            eye = q + glm::normalize(out) * r;
        }
    }
    if (OutsideBodies(eye, feet, room)) return eye;
    // No room beside them: back away along the view, which keeps the framing.
    if (glm::length(back) > 1e-4f) {
        Vec3 b = glm::normalize(back);
        for (float t = kDollyStep; t <= kLongestDolly; t += kDollyStep)
            if (Vec3 p = start + b * t; p.y > kLowestEye && OutsideBodies(p, feet, room)) return p;
    }
    float top = start.y;
    for (Vec3 f : feet) top = std::max(top, f.y + room.height + r);
    return {start.x, top, start.z};
}

bool Frames(Vec3 eye, const Lens& lens, std::span<const Vec3> points) {
    // The scores and the dunk bar cover the picture's top sixth, the buttons a strip at its left.
    constexpr float kSide = 0.15f, kBottom = 0.1f, kTop = 0.82f, kNear = 0.3f;
    const float tanY = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    const float tanX = tanY * lens.aspect;
    const platform::Quat toLens = glm::inverse(lens.aim);
    for (Vec3 p : points) {
        Vec3 d = toLens * (p - eye);  // the lens looks along +z with +x to the right
        if (d.z < kNear) return false;
        float x = 0.5f + 0.5f * d.x / (d.z * tanX), y = 0.5f + 0.5f * d.y / (d.z * tanY);
        if (x < kSide || x > 1.f - kSide || y < kBottom || y > kTop) return false;
    }
    return true;
}

Vec3 FramedClearOfBodies(Vec3 eye, const Lens& lens, std::span<const Vec3> subject,
                         std::span<const Vec3> feet, BodyRoom room) {
    // Out of a body beside the lens the shortest way is sideways, which turns the subject out of
    // the picture; backing away keeps it in.
    const Vec3 back = lens.aim * -platform::kForward;
    for (float t = 0.f; t <= kLongestDolly; t += kDollyStep)
        if (Vec3 p = eye + back * t;
            p.y > kLowestEye && OutsideBodies(p, feet, room) && Frames(p, lens, subject))
            return p;
    return ClearOfBodies(eye, back, feet, room);
}

// Shuffling once and then stepping through the lists in order varies the shots without repeating a
// mount before the whole list has had its turn.
void CamController::OnCreate() {
    Shuffle(leftDunkCams);
    Shuffle(rightDunkCams);
    Shuffle(santraPlayerCams);
    Shuffle(santraNpcCams);
    DeactivateAll(leftDunkCams);
    DeactivateAll(rightDunkCams);
    DeactivateAll(santraPlayerCams);
    DeactivateAll(santraNpcCams);
    if (endMatchMusicRytm) endMatchMusicRytm->SetEnabled(false);
}

void CamController::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnCamGoalEffect, this, &CamController::GoalEffect);
    subscriptions.Add(e.OnCamStealBallEffect, this, &CamController::StealBallEffect);
    subscriptions.Add(e.OnCamDunkEffect, this, &CamController::DunkEffect);
    subscriptions.Add(e.OnCamStopDunkEffect, this, &CamController::StopDunkEffect);
    subscriptions.Add(e.OnCamSantraEffect, this, &CamController::SantraEffect);
}

void CamController::Setup() {
    // The offset is the rig's world position at this moment, so calling this again after the rig
    // has moved would build that movement into the framing.
    offset = GetTransform().Position();
    mainCamera = platform::Camera::Main(GetScene());
    if (CharacterManagerSC* p = GlobalVariables::playerManager.Get()) {
        Aim(leftDunkCams, p->particleTrailHolder);
        Aim(rightDunkCams, p->particleTrailHolder);
        Aim(santraPlayerCams, &p->GetTransform());
    }
    if (CharacterManagerSC* n = GlobalVariables::npcManager.Get())
        Aim(santraNpcCams, &n->GetTransform());
    run = true;
}

Vec3 CamController::FindCenterPoint() const {
    CharacterManagerSC* p = GlobalVariables::playerManager.Get();
    BallController* ball = GlobalVariables::ballController.Get();
    // The origin stands in when there is nothing to follow, so after the final whistle the rig
    // drifts back to its resting place.
    if (GlobalVariables::gameOver || !p || !ball) return Vec3(0.f);
    // The box starts as the origin itself, so the origin always pulls on the centre.
    Vec3 lo(0.f), hi(0.f);
    auto grow = [&](Vec3 v) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    };
    Vec3 pp = p->GetTransform().Position();
    grow(pp);
    if (CharacterManagerSC* n = GlobalVariables::npcManager.Get())
        grow(n->GetTransform().Position());
    if (ball->Object().IsActiveInHierarchy()) grow(ball->GetTransform().Position());
    Vec3 centre = (lo + hi) * 0.5f;
    // The result lies 80% of the way from the player to the box centre. With the player at x = 10,
    // the opponent at -4 and the ball between them, the centre is 3 and the result 10 + 0.8 * (3 -
    // 10) = 4.4.
    return pp + 0.8f * (centre - pp);
}

void CamController::OnAfterFrame() {
    if (!run) return;
    Vec3 c = FindCenterPoint();
    // Height is left unlimited; only the ground-plane axes are held inside the limits.
    targetPos = {Limit(c.x, limitX), c.y, Limit(c.z, limitZ)};
    // Per frame but by the physics step, as tuned: the follow speed changes with the frame rate.
    float k = std::clamp(kStep * damp, 0.f, 1.f);
    Transform& rig = GetTransform();
    Vec3 pos = rig.Position();
    pos += (targetPos + offset + globaOffset - pos) * k;
    rig.SetPosition(pos);
    // A goal changes only where the rig looks; its position keeps following the play.
    Vec3 look = goalEffect
                    ? goalEffectLookAtPos
                    : Vec3(targetPos.x * xFollowMult, targetPos.y + lookYOffset, targetPos.z);
    Vec3 dir = look - pos;
    // Looking from a point at itself has no direction, so the rig keeps its old rotation.
    if (glm::length(dir) > 1e-5f) {
        float turn =
            std::clamp(kStep * (GlobalVariables::santraCam ? santraCamdamp : damp), 0.f, 1.f);
        rig.SetRotation(glm::slerp(rig.Rotation(), platform::LookRotation(dir), turn));
    }
    // This comes last because it measures from the lens position that the rig's new placement has
    // just produced.
    KeepShotOutOfBodies();
}

void CamController::KeepShotOutOfBodies() {
    if (!mainCamera) return;
    // Only the picture moves: the controls read the camera itself.
    if (!GetEngine().Drawn()) {
        mainCamera->viewShift = Vec3(0.f);
        return;
    }
    std::vector<Vec3> feet;
    for (CharacterManagerSC* c :
         {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()})
        if (c && c->Object().IsActiveInHierarchy()) feet.push_back(c->GetTransform().Position());
    Transform& lens = mainCamera->GetTransform();
    Vec3 eye = lens.Position();
    CharacterManagerSC* subject = CloseUpSubject();
    Transform* head = subject && subject->hip ? subject->hip->Find(kHeadUnderHip) : nullptr;
    if (!head) {
        mainCamera->viewShift = ClearOfBodies(eye, -lens.Forward(), feet) - eye;
        return;
    }
    // A close-up is framed from its mount: the goal and steal moves lift and push the lens for
    // the wide shot, and on a mount, 2 m up, they would aim it over the subject's head.
    Vec3 mounted = eye;
    if (cammEffectAnimator)
        for (size_t i = 0; i < cammEffectAnimator->BoneCount(); ++i)
            if (Transform* moved = cammEffectAnimator->Bone(i); moved && moved->Parent())
                mounted -= moved->Position() - moved->Parent()->Position();
    const Vec3 shown[] = {head->TransformPoint(kTopOfHead), subject->hip->Position()};
    const Lens through{lens.Rotation(), mainCamera->fieldOfView, mainCamera->aspect};
    mainCamera->viewShift = FramedClearOfBodies(mounted, through, shown, feet) - eye;
}

CharacterManagerSC* CamController::CloseUpSubject() const {
    Transform* on = camSwitchTransform ? camSwitchTransform->Parent() : nullptr;
    Transform* mount = on && on != switchCamHolder ? on->Parent() : nullptr;
    if (!mount) return nullptr;
    auto among = [&](const Mounts& mounts) {
        return std::ranges::find(mounts, &mount->Object()) != mounts.end();
    };
    // Only the opponent's celebrations film the opponent; its dunks keep the rig.
    if (among(santraNpcCams)) return GlobalVariables::npcManager.Get();
    if (among(santraPlayerCams) || among(leftDunkCams) || among(rightDunkCams))
        return GlobalVariables::playerManager.Get();
    return nullptr;
}

void CamController::StopGoalEffect() {
    goalEffect = false;
}

void CamController::GoalEffect(Vec3 lp, bool player) {
    goalEffectLookAtPos = lp;
    if (cammEffectAnimator)
        cammEffectAnimator->SetTrigger(player ? Config::animatorPlayerGoal
                                              : Config::animatorNPCGoal);
    // The flag holds the goal look until StopGoalEffect clears it; no timer here does so.
    goalEffect = true;
}

void CamController::StealBallEffect() {
    if (cammEffectAnimator) cammEffectAnimator->SetTrigger(Config::animatorStealBall);
}

// Shows the mount at index and moves index on, wrapping at the end: three mounts give 0, 1, 2, 0.
// A null entry shows nothing but still uses its turn, and an empty list leaves both camera and
// index alone.
void CamController::SwitchCam(Mounts& mounts, int& index) {
    if (mounts.empty()) return;
    int n = static_cast<int>(mounts.size());
    if (index < 0 || index >= n) index = 0;
    if (SceneObject* m = mounts[index]) {
        m->SetActive(true);
        Transform& mt = m->GetTransform();
        if (camSwitchTransform && mt.ChildCount() > 0) {
            // Zeroing the local pose after the move puts the camera exactly on the mount's first
            // child, with nothing carried over from its last parent.
            camSwitchTransform->SetParent(&mt.Child(0), false);
            camSwitchTransform->SetLocalPositionAndRotation(Vec3(0.f), platform::IdentityQuat());
        }
    }
    index = (index + 1) % n;
}

void CamController::SwitchCamToOriginal() {
    if (switchCamHolderAnimator) switchCamHolderAnimator->SetTrigger(Config::animatorReset);
    if (!camSwitchTransform || !switchCamHolder) return;
    camSwitchTransform->SetParent(switchCamHolder, false);
    camSwitchTransform->SetLocalPositionAndRotation(Vec3(0.f), platform::IdentityQuat());
}

void CamController::DunkEffect(bool leftCam) {
    if (leftCam)
        SwitchCam(leftDunkCams, leftDunkCamInd);
    else
        SwitchCam(rightDunkCams, rightDunkCamkInd);
}

void CamController::StopDunkEffect() {
    // The camera leaves its mount before the mounts go inactive; as a child of an inactive object
    // it would be switched off with it.
    SwitchCamToOriginal();
    DeactivateAll(leftDunkCams);
    DeactivateAll(rightDunkCams);
}

void CamController::SantraEffect(bool player, float delay, platform::Vec2 duration) {
    StartRoutine(SantraEffectRoutine(player, delay, duration));
}

platform::Routine CamController::SantraEffectRoutine(bool player, float delay,
                                                     platform::Vec2 duration) {
    // Set before the delay, so the rig already turns at santraCamdamp while waiting for the
    // close-up, and cleared only once everything has been put back.
    GlobalVariables::santraCam = true;
    co_await Wait(delay);
    if (GlobalVariables::gameOver && endMatchMusicRytm) endMatchMusicRytm->SetEnabled(true);
    if (player)
        SwitchCam(santraPlayerCams, santraPlayerCamInd);
    else
        SwitchCam(santraNpcCams, santraNpcCamInd);
    co_await Wait(platform::ShowRandom::Range(duration.x, duration.y));

    SwitchCamToOriginal();
    DeactivateAll(santraPlayerCams);
    DeactivateAll(santraNpcCams);
    // Game over is read again after the waits, so a match that ends during a close-up still gets
    // its celebrations.
    if (GlobalVariables::gameOver) {
        if (cammEffectAnimator) cammEffectAnimator->SetBool(Config::animatorGameOver, true);
        bus().OnEndMatchCelebrations.Raise();
    }
    GlobalVariables::santraCam = false;
}

}  // namespace hr
