#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr::platform {
class Animator;
}

namespace hr {

class BasketballMeshController;

// One pose of a menu character; the ball is shown only in the poses that hold one.
struct UICharacterPoseSetup {
    std::string name;
    platform::SceneObject* ball = nullptr;
};

// A menu character standing in a random pose, never the same one twice in a row.
class UICharacterController : public platform::Component {
public:
    std::vector<UICharacterPoseSetup> uICharacterPoseSetup;  // from the template
    platform::Animator* animator = nullptr;                  // from the template
    std::vector<BasketballMeshController*> basketballMeshControllers;
    int prewInd = -1;

    void SetPose();
};

// The pose to show after prev among count poses: the last is a spare and never drawn. With
// fewer than three poses there is no other pose to change to, so the first is kept.
int DrawPose(int count, int prev);

}  // namespace hr
