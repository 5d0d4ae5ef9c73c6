#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace hr::platform {
class SceneLoad;
class SettingsStore;
class Slider;
class Text;
}  // namespace hr::platform

namespace hr {

// Writes the first-launch defaults, then goes on to the practice hub, showing how far its load
// has come on the title screen.
class SetupSceneController : public platform::Component {
public:
    platform::Text* progressText = nullptr;   // from the scene
    platform::Slider* progressBar = nullptr;  // from the scene
    std::shared_ptr<platform::SceneLoad> asy;

    void OnCreate() override;
    void OnFrame() override;
    // The launch state from the settings, writing the first-launch defaults where none are
    // stored; also for a run that starts straight in a later scene.
    static void ApplyLaunchSettings(platform::SettingsStore* s);
    platform::Routine LoadAsync(float delay, std::string sceneName);
    void GoToScene();

private:
    float shown_ = 0.f;
};

}  // namespace hr
