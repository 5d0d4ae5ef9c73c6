#pragma once
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace hr {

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
    platform::Routine SantraEffectRoutine(bool player, float delay, platform::Vec2 duration);
};

}  // namespace hr
