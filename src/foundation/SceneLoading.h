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
// owner runs the routine, which ends with it. Out of line: clang 14 cannot emit an inline
// coroutine in a sanitized build.
platform::Routine LoadSceneAsync(const platform::Component& owner,
                                 std::shared_ptr<platform::SceneLoad>& load, float delay,
                                 std::string sceneName);

}  // namespace hr
