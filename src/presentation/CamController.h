#pragma once
#include <span>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace hr::platform {
class Camera;
}

namespace hr {

class CharacterManagerSC;

// How much room a character's body takes, seen by the camera: a standing figure with its arms
// out, plus the distance a close-up needs to show a whole figure without cutting into it.
struct BodyRoom {
    float height = 2.2f;  // the body's axis, from the feet up
    float radius = 2.0f;  // around the axis
};

// The point a picture is taken from, moved the shortest way out of every body (`feet`: where
// each character stands) it would be inside; `back` points behind the lens, for a point right on
// a body's axis. Where two bodies close together leave no room beside them, it backs away along
// the view, and failing that rises above their heads.
platform::Vec3 ClearOfBodies(platform::Vec3 eye, platform::Vec3 back,
                             std::span<const platform::Vec3> feet, BodyRoom room = {});
// Whether the point is outside every body.
bool OutsideBodies(platform::Vec3 eye, std::span<const platform::Vec3> feet, BodyRoom room = {});

// A lens seen apart from where it stands: its aim, and how wide it sees.
struct Lens {
    platform::Quat aim = platform::IdentityQuat();
    float fieldOfView = 60.f;  // vertical, degrees
    float aspect = 9.f / 16.f;
};
// Whether every point shows in front of the lens at eye, clear of the picture's edges and of
// the scores along its top.
bool Frames(platform::Vec3 eye, const Lens& lens, std::span<const platform::Vec3> points);
// The point a close-up is taken from: eye itself when it is outside every body and frames the
// subject's points, else the nearest point behind it along the view that does. Backing away
// keeps the aim, so a subject in the picture stays in it, only smaller; without such a point
// within reach it is the point ClearOfBodies gives.
platform::Vec3 FramedClearOfBodies(platform::Vec3 eye, const Lens& lens,
                                   std::span<const platform::Vec3> subject,
                                   std::span<const platform::Vec3> feet, BodyRoom room = {});

// Follows the play from the rig and plays the goal, steal, dunk and Santra camera moves.
// A camera mount is an object with a LookAtTarget whose first child carries the camera.
class CamController : public platform::Component {
public:
    platform::Transform* switchCamHolder = nullptr;         // from the template
    float lookYOffset = 0.f;                                // from the template
    float xFollowMult = 1.f;                                // from the template
    platform::Vec3 globaOffset{0.f};                        // from the template
    float damp = 0.f;                                       // from the template
    float santraCamdamp = 0.f;                              // from the template
    platform::Vec2 limitX{0.f};                             // from the template
    platform::Vec2 limitZ{0.f};                             // from the template
    platform::Animator* cammEffectAnimator = nullptr;       // from the template
    platform::Animator* switchCamHolderAnimator = nullptr;  // from the template
    platform::Animator* endMatchMusicRytm = nullptr;        // from the template
    platform::Transform* camSwitchTransform = nullptr;      // from the template
    std::vector<platform::SceneObject*> leftDunkCams;       // from the template
    std::vector<platform::SceneObject*> rightDunkCams;      // from the template
    int leftDunkCamInd = 0;
    int rightDunkCamkInd = 0;
    std::vector<platform::SceneObject*> santraPlayerCams;  // from the template
    std::vector<platform::SceneObject*> santraNpcCams;     // from the template
    int santraPlayerCamInd = 0;
    int santraNpcCamInd = 0;
    bool goalEffect = false;
    platform::Vec3 goalEffectLookAtPos{0.f};
    platform::Vec3 offset{0.f};  // the rig's own placement at set-up
    platform::Vec3 targetPos{0.f};
    bool run = false;
    platform::Camera* mainCamera = nullptr;

    void OnCreate() override;
    void OnActivate() override;
    void OnAfterFrame() override;

    // Once the characters and the ball exist.
    void Setup();
    void StopGoalEffect();

    platform::Vec3 FindCenterPoint() const;
    void GoalEffect(platform::Vec3 lp, bool player);
    void StealBallEffect();
    void DunkEffect(bool leftCam);
    void StopDunkEffect();
    void SantraEffect(bool player, float delay, platform::Vec2 duration);
    void SwitchCam(std::vector<platform::SceneObject*>& mounts, int& index);
    void SwitchCamToOriginal();

private:
    // The character the camera films from a close-up mount, or null while it follows play.
    CharacterManagerSC* CloseUpSubject() const;
    // Every shot (following, close-ups, the final whistle) is taken from outside the bodies, and
    // a close-up keeps its subject in the picture.
    void KeepShotOutOfBodies();
    platform::Routine SantraEffectRoutine(bool player, float delay, platform::Vec2 duration);
};

}  // namespace hr
