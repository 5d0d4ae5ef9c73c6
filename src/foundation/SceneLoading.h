#pragma once
#include <memory>
#include <string>

#include "platform/assets/Scenes.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace hr {

// Lets a held scene load go on to activate; nothing happens before the load exists.
inline void ActivateLoadedScene(const std::shared_ptr<platform::SceneLoad>& load) {
    if (load) load->allowSceneActivation = true;
}

// Waits `delay` of game time, then loads the scene in the background and lets it activate as
// soon as it is ready. `load` is the owner's own field, so it stays readable meanwhile; the
// owner runs the routine, which ends with it.
inline platform::Routine LoadSceneAsync(const platform::Component& owner,
                                        std::shared_ptr<platform::SceneLoad>& load, float delay,
                                        std::string sceneName) {
    co_await platform::Component::Wait(delay);
    load = platform::Scenes::LoadAsync(owner.GetEngine(), sceneName);
    load->allowSceneActivation = false;
    for (;;) {
        if (load->Progress() >= 0.9f) {
            ActivateLoadedScene(load);
            co_return;
        }
        co_await platform::Component::NextFrame();
    }
}

}  // namespace hr
