/*
 * Runs a delayed background scene load as a coroutine and releases it once it is nearly complete.
 */
#include "foundation/SceneLoading.h"

namespace hr {

platform::Routine SceneLoading::LoadAsync(const platform::Component& owner,
                                          std::shared_ptr<platform::SceneLoad>& load, float delay,
                                          std::string sceneName) const {
    co_await platform::Component::Wait(delay);
    load = platform::Scenes::LoadAsync(owner.GetEngine(), sceneName);
    // Holds the scene back until the loop below sees a progress of 0.9.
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
