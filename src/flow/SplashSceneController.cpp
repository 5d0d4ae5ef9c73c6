/*
 * Plays the splash in one routine: a black hold, a partial fade, then the load of the next scene,
 * which is kept from activating until the bar has filled its share.
 */
#include "flow/SplashSceneController.h"

#include <algorithm>

#include "foundation/Config.h"
#include "platform/assets/Scenes.h"
#include "platform/ui/Widgets.h"

namespace hr {

// The cast cuts decimals off, so the small addition keeps a product like 19.9999 at "20%".
std::string LaunchPercent(float shown) {
    return std::to_string(static_cast<int>(shown * 100.f + 1e-3f)) + "%";
}

void SplashSceneController::OnCreate() {
    GetEngine().GetTime().targetFrameRate = 60;
    GetEngine().GetTime().SetTimeScale(Config::timeScale);
}

void SplashSceneController::OnFirstFrame() {
    if (progressBar) progressBar->Object().SetActive(false);
    if (blackCanvasGrp) blackCanvasGrp->alpha = 1.f;
    StartRoutine(LoadSceneAsync("Setup"));
}

platform::Routine SplashSceneController::LoadSceneAsync(std::string levelName) {
    // Real time: the splash looks the same whatever the game's time scale.
    co_await WaitRealtime(1.f);
    // A hundred steps of 0.005 take the alpha from 1 to 0.5, where the load loop picks it up.
    for (int i = 0; i < 100; ++i) {
        if (blackCanvasGrp) blackCanvasGrp->alpha -= 0.005f;
        co_await WaitRealtime(0.01f);
    }
    if (progressBar) progressBar->Object().SetActive(true);
    load_ = platform::Scenes::LoadAsync(GetEngine(), levelName);
    load_->allowSceneActivation = false;
    float shown = 0.f;
    // A load at 0.45 is half way and shows 10%. The bar never moves back, and the cap at 1 makes
    // it land exactly on the share that ends the loop.
    for (;;) {
        // Activation waits for 0.9 of the load: that is the whole way, as far as anyone can see.
        shown = std::max(shown, std::min(load_->Progress() / 0.9f, 1.f) * kSplashShareOfLaunch);
        if (blackCanvasGrp) blackCanvasGrp->alpha = 0.5f - load_->Progress();
        if (progressBar) progressBar->SetValue(shown);
        if (progressText) progressText->text = "Loading... " + LaunchPercent(shown);
        if (shown >= kSplashShareOfLaunch) {
            co_await WaitRealtime(0.5f);
            load_->allowSceneActivation = true;
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace hr
