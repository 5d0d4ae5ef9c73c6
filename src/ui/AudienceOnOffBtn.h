#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

class Audiences;

// The crowd switch: shows or hides the whole crowd, kept in the settings between runs. It sits
// in the interface every scene shares, so it stays out of sight until a match sets it up.
class AudienceOnOffBtn : public platform::Component {
public:
    platform::Ref<Audiences> audiences;  // the scene's crowd when none is given
    bool _on = true;
    std::vector<platform::SceneObject*> onOffIcons;  // from the scene: shown when on, when off

    void OnCreate() override;
    void Setup();
    void BtnClicked();

private:
    void Apply();
};

}  // namespace hr
