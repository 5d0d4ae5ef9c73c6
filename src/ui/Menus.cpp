#include <utility>

#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/SceneLoading.h"
#include "foundation/Sfx.h"
#include "foundation/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "ui/GameUIController.h"

// The menus between the modes and the buttons that leave for another scene.

namespace hr {

void GameUIController::PracticeLetsMatchUI() {
    // A practice screen still coming in would bring its buttons back over the menu.
    StopAllRoutines();
    DisableUIElements(multiplayerMenuUIElements);
    HideSearchExtras();
    DisableUIElements(practiceUIElements);
    bus().OnDunkingActiveDeactive.Raise(false);
    HidePracticeChallenger();
    platform::SettingsStore* s = GetEngine().Settings();
    if (multiplayerUserNameInputField && s) {
        // The name the launch stored for nobody in particular is the field's hint, not its text.
        std::string name = s->GetString(Config::PP_Username);
        multiplayerUserNameInputField->SetText(name == "Username" ? std::string() : name);
    }
    // The online controls come beside the match against the computer, never instead of it.
    bool online = MultiplayerOpen();
    if (multiplayerUserNameInputField) multiplayerUserNameInputField->Object().SetActive(online);
    if (multiplayerMatchBtns) multiplayerMatchBtns->SetActive(online);
    if (characterSelectHeader) characterSelectHeader->SetActive(true);
    if (singleMatchBtns) singleMatchBtns->SetActive(true);
    DisableUIElements(practiceLetsMatchUIElements);
    StartRoutine(ShowUIElements(practiceLetsMatchUIElements, 0.f, 0.1f));
    PlaySfx(Sfx::BigWhoosh);
}

void GameUIController::HidePracticeChallenger() {
    if (practiceChallengerController) practiceChallengerController->Object().SetActive(false);
}

void GameUIController::KeepPracticingBtnClicked() {
    PlaySfx(Sfx::MenuClick);
    PracticeUI();
}

void GameUIController::CratePlayoffBtn() {
    PlaySfx(Sfx::MenuClick);
    GlobalVariables::playOffMatch = true;
    if (playOffsController) playOffsController->CreatePlayoffs();
    PlayoffsUI();
}

void GameUIController::PlayoffMatchBtn() {
    Utilities::ChangeBall();
    LoadLevel();  // against the opponent the table picked
}

// Unlike PlayoffMatchBtn this also changes the character on the false side, since no table has
// picked an opponent.
void GameUIController::NextMatchBtn() {
    Utilities::ChangeBall();
    Utilities::ChangeCharacter(false);
    LoadLevel();
}

void GameUIController::LetsMatchBtn() {
    HidePracticeChallenger();  // the look it showed is the opponent's
    LoadLevel();
}

void GameUIController::LoadLevel() {
    PlaySfx(Sfx::Ready);
    bus().OnSceneChange.Raise();
    StartRoutine(LoadAsync(0.f, "Level"));
}

void GameUIController::LoadPractice() {
    PlaySfx(Sfx::MenuClick);
    bus().OnSceneChange.Raise();
    StartRoutine(LoadAsync(0.f, "Practice"));
}

platform::Routine GameUIController::LoadAsync(float delay, std::string sceneName) {
    return kSceneLoading.LoadAsync(*this, asy, delay, std::move(sceneName));
}

void GameUIController::GoToScene() {
    ActivateLoadedScene(asy);
}

}  // namespace hr
