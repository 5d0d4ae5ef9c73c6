#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/DeviceInput.h"
#include "ui/GameUIController.h"

// The pause of a match against the computer. Game time stands still under it; the interface,
// on real time, still answers.

namespace hr {

bool GameUIController::CanPause() const {
    // Online the other phone plays on: nothing to stop there. A match over has nothing to stop.
    return GetScene().Name() == "Level" && !GlobalVariables::multiPlayer &&
           !GlobalVariables::gameOver;
}

bool GameUIController::Paused() const {
    return GetTime().paused;
}

void GameUIController::OnFrame() {
    auto* input = GetEngine().FindService<platform::DeviceInput>();
    if (!input) return;
    const bool key = input->KeyWentDown("Escape") || input->KeyWentDown("Start");
    if (Paused()) {
        if (key) ResumeBtn();
        return;
    }
    if (CanPause() && (key || input->WentToBackgroundThisFrame())) {
        PauseBtn();
        return;
    }
    // Outside a match Escape leaves the game, as a window's close does.
    if (input->KeyWentDown("Escape") && !CanPause()) GetEngine().RequestQuit();
}

void GameUIController::PauseBtn() {
    if (!CanPause() || Paused()) return;
    GetEngine().GetTime().paused = true;
    if (pausePanel) pausePanel->SetActive(true);
    if (pauseBtn) pauseBtn->SetActive(false);
    PlaySfx(Sfx::MenuClick);
}

void GameUIController::ResumeBtn() {
    GetEngine().GetTime().paused = false;
    if (pausePanel) pausePanel->SetActive(false);
    if (pauseBtn) pauseBtn->SetActive(CanPause());
    PlaySfx(Sfx::MenuClick);
}

void GameUIController::RestartBtn() {
    ResumeBtn();
    // The same opponent, ball and court: the match against the look it was.
    LoadLevel();
}

void GameUIController::LeaveBtn() {
    ResumeBtn();
    LoadPractice();
}

}  // namespace hr
