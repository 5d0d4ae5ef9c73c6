#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace hr::platform {
class Text;
class Slider;
class GroupAlpha;
class SceneLoad;
}  // namespace hr::platform

namespace hr {

// The first scene: fades in from black and shows the bar while "Setup" loads.
class SplashSceneController : public platform::Component {
public:
    platform::Text* progressText = nullptr;          // from the scene
    platform::Slider* progressBar = nullptr;         // from the scene
    platform::GroupAlpha* blackCanvasGrp = nullptr;  // from the scene

    void OnCreate() override;
    void OnFirstFrame() override;
    platform::Routine LoadSceneAsync(std::string levelName);

private:
    std::shared_ptr<platform::SceneLoad> load_;
};

}  // namespace hr
