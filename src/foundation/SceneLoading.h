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
// owner runs the routine, which ends with it. A member routine of a stateless object on
// purpose: clang 14 cannot emit a free coroutine in the fuzzing build.
struct SceneLoading {
    platform::Routine LoadAsync(const platform::Component& owner,
                                std::shared_ptr<platform::SceneLoad>& load, float delay,
                                std::string sceneName) const;
};
inline constexpr SceneLoading kSceneLoading{};

}  // namespace hr
