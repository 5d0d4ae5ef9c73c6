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

// The launch shows one bar from the splash to the hub: the splash's own load, of the small
// set-up scene, takes this first part of it and the set-up scene's load of the hub the rest.
inline constexpr float kSplashShareOfLaunch = 0.2f;
// How far the launch's bar has come, as the title screens write it: "20%".
std::string LaunchPercent(float shown);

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
