#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

// The sound switch: the whole game's volume, kept in the settings between runs.
class SoundOnOffBtn : public platform::Component {
public:
    bool _on = true;
    std::vector<platform::SceneObject*> onOffIcons;  // from the scene: shown when on, when off

    void OnCreate() override;
    void Setup();
    void BtnClicked();

private:
    void Apply();
};

}  // namespace hr
