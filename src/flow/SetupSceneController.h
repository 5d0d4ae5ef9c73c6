#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace hr::platform {
class SceneLoad;
}

namespace hr {

// Writes the first-launch defaults, then goes on to the practice hub.
class SetupSceneController : public platform::Component {
public:
    std::shared_ptr<platform::SceneLoad> asy;

    void OnCreate() override;
    platform::Routine LoadAsync(float delay, std::string sceneName);
    void GoToScene();
};

}  // namespace hr
