#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr::platform {
class LookAtIK;
}

namespace hr {

// The cheerleaders: out of sight until the end-of-match celebration, facing the camera.
class PonponGirls : public platform::Component {
public:
    platform::SceneObject* ponponGirls = nullptr;  // from the scene: holds the cheerleaders
    std::vector<platform::LookAtIK*> fullBodyIKs;  // from the scene

    void OnCreate() override;
    void OnActivate() override;

    void Setup();
    void Hide();
    void Show();
};

class PonponGirlsController : public platform::Component {
public:
    void OnFirstFrame() override;
};

}  // namespace hr
