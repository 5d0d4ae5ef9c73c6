#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr::platform {
class Animator;
class Camera;
class LookAtIK;
}  // namespace hr::platform

namespace hr {

// A spectator's seat flag as the scene gives it; the crowd takes it over and removes it.
class AudienceCH : public platform::Component {
public:
    bool sitting = false;  // from the scene
};

// The spectators: their heads follow the ball, they cheer at the match's big moments and
// settle back a few seconds after the last one; at the end they cheer at the camera for good.
class Audiences : public platform::Component {
public:
    platform::SceneObject* audiencesHolder = nullptr;  // from the scene: one child per place
    // Read null once taken over at creation.
    std::vector<platform::Ref<AudienceCH>> audiences;
    std::vector<platform::Animator*> animators;
    std::vector<platform::LookAtIK*> fullBodyIKs;
    std::vector<bool> sittings;
    bool gameOver = false;
    platform::Ref<platform::Camera> cameraMain;

    void OnCreate() override;
    void OnActivate() override;
    // Only places near the view are animated and drawn.
    void OnFrame() override;

    void Setup();
    void Idle();
    void Happy();
    void GameOver(bool playerWin, bool draw);
};

class AudiencesController : public platform::Component {
public:
    void OnFirstFrame() override;
};

}  // namespace hr
