/*
 * Sets the frame rate and time scale, then runs one routine that fades, loads and hands over to
 * the next scene. The load is kept from activating until the bar has shown its final state. Each
 * widget is optional, and the sequence runs the same without it.
 */
#include "flow/SplashSceneController.h"

#include "foundation/Config.h"
#include "platform/assets/Scenes.h"
#include "platform/ui/Widgets.h"

namespace hr {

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
    // A hundred steps of 0.005 bring the alpha from 1 down to 0.5 over at least one second.
    for (int i = 0; i < 100; ++i) {
        if (blackCanvasGrp) blackCanvasGrp->alpha -= 0.005f;
        co_await WaitRealtime(0.01f);
    }
    if (progressBar) progressBar->Object().SetActive(true);
    load_ = platform::Scenes::LoadAsync(GetEngine(), levelName);
    // Without this the new scene could take over before "100%" had been seen.
    load_->allowSceneActivation = false;
    bool done = false;
    for (;;) {
        if (done) {
            if (progressText) progressText->text = "100%";
            if (progressBar) progressBar->SetValue(1.f);
            co_await WaitRealtime(0.5f);
            load_->allowSceneActivation = true;
            co_return;
        }
        float progress = load_->Progress();
        // Carries on from the 0.5 where the fade stopped, so there is no jump, and reaches 0 at
        // half the load.
        if (blackCanvasGrp) blackCanvasGrp->alpha = 0.5f - progress;
        if (progressBar) progressBar->SetValue(progress);
        if (progressText)
            progressText->text =
                "Loading... " + std::to_string(static_cast<int>(progress * 100.f)) + "%";
        // While activation is held back the load stops at 0.9, so waiting for 1 would never end.
        // The next pass shows the full bar.
        if (progress >= 0.9f) done = true;
        co_await NextFrame();
    }
}

}  // namespace hr
