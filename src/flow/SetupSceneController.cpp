#include "flow/SetupSceneController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "flow/SplashSceneController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/SceneLoading.h"
#include "platform/assets/Scenes.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace hr {

void SetupSceneController::OnCreate() {
    ApplyLaunchSettings(GetEngine().Settings());
    StartRoutine(LoadAsync(1.f, "Practice"));
}

void SetupSceneController::OnFrame() {
    // Activation waits for 0.9 of the load: that is the whole way, as far as anyone can see.
    float done = asy ? std::min(asy->Progress() / 0.9f, 1.f) : 0.f;
    // The bar goes on from where the splash left it.
    shown_ = std::max(shown_, kSplashShareOfLaunch + (1.f - kSplashShareOfLaunch) * done);
    if (progressBar) progressBar->SetValue(shown_);
    if (progressText) progressText->text = "Getting the court ready... " + LaunchPercent(shown_);
}

void SetupSceneController::ApplyLaunchSettings(platform::SettingsStore* s) {
    if (s) {
        // A missing selection reads as 0 and is not written back, unlike the defaults below.
        GlobalVariables::playerCharacterInd =
            s->HasKey(Config::PP_selectedPlayerInd) ? s->GetInt(Config::PP_selectedPlayerInd) : 0;
        // Each default is written only when its key is absent, so a player's own choice survives
        // later launches.
        if (!s->HasKey(Config::PP_Audio)) s->SetInt(Config::PP_Audio, 1);
        if (!s->HasKey(Config::PP_Audience)) s->SetInt(Config::PP_Audience, 1);
        if (!s->HasKey(Config::PP_NPC_Diffuculty))
            s->SetInt(Config::PP_NPC_Diffuculty, Config::npc_firstInstallDiffucultyIndex);
        // Read after the default is written, so a first launch gets the install value as well.
        GlobalVariables::diffucultyInd = s->GetInt(Config::PP_NPC_Diffuculty);
        if (!s->HasKey(Config::PP_Username)) s->SetString(Config::PP_Username, "Username");
        // Nothing stores this key: the online buttons stay hidden after every launch.
        if (s->HasKey(Config::PP_MultiplayerOpen)) s->DeleteKey(Config::PP_MultiplayerOpen);
    } else {
        GlobalVariables::playerCharacterInd = 0;
        GlobalVariables::diffucultyInd = Config::npc_firstInstallDiffucultyIndex;
    }
}

// Not a coroutine itself: it hands back the routine made by kSceneLoading, which the caller has to
// start.
platform::Routine SetupSceneController::LoadAsync(float delay, std::string sceneName) {
    return kSceneLoading.LoadAsync(*this, asy, delay, std::move(sceneName));
}

void SetupSceneController::GoToScene() {
    ActivateLoadedScene(asy);
}

}  // namespace hr
