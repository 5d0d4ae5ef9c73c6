/*
 * Switches the interface between match, practice and playoffs. Each of the three screen methods
 * stops the running routines, hides the other groups and its own, then lets ShowUIElements bring
 * its own group back one element at a time. GamePlaySetup and PracticeSetup prepare the ball and
 * the off-screen indicators before calling their screen method. Creation connects the scene's
 * buttons and input fields to methods by name, and activation subscribes the controller to the
 * match events that drive the HUD and the end screen.
 */
#include "ui/GameUIController.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTypeController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "foundation/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "powerups/BallOffscreenIndicator.h"
#include "powerups/PowerUpOffScreenIndicator.h"
#include "powerups/PowerUps.h"
#include "ui/PointTextController.h"
#include "ui/StatsLineController.h"

// The controller's creation, the two mode set-ups and the staged showing of groups; the HUD,
// the end screen and the menus are in ui/Hud.cpp, ui/EndScreen.cpp and ui/Menus.cpp.

namespace hr {

using platform::SceneObject;

void GameUIController::OnCreate() {
    powerUps = GetScene().Find<PowerUps>(true);
    // The search only fills what is unset; an indicator assigned beforehand is kept.
    if (!powerUpOffScreenIndicator)
        powerUpOffScreenIndicator = FindInChildren<PowerUpOffScreenIndicator>(true);
    if (!ballOffscreenIndicator)
        ballOffscreenIndicator = FindInChildren<BallOffscreenIndicator>(true);
    // PracticeUI schedules and cancels this call by its name, so the text must be the same in all
    // three places.
    RegisterCall("ShowMission", [this] { ShowMission(); });
    BindButtons();
}

// A new handler needs a row here as well as its method. A name that matches no row leaves the
// button or field as it was.
void GameUIController::BindButtons() {
    // The scene names each button's handler; these are the ones this controller answers.
    const std::pair<const char*, void (GameUIController::*)()> handlers[] = {
        {"KeepPracticingBtnClicked", &GameUIController::KeepPracticingBtnClicked},
        {"CratePlayoffBtn", &GameUIController::CratePlayoffBtn},
        {"PlayoffMatchBtn", &GameUIController::PlayoffMatchBtn},
        {"NextMatchBtn", &GameUIController::NextMatchBtn},
        {"LetsMatchBtn", &GameUIController::LetsMatchBtn},
        {"LoadLevel", &GameUIController::LoadLevel},
        {"LoadPractice", &GameUIController::LoadPractice},
        {"PracticeLetsMatchUI", &GameUIController::PracticeLetsMatchUI},
        {"CloseLostConnectionPopup", &GameUIController::CloseLostConnectionPopup},
        {"SaveUserName", &GameUIController::SaveUserName},
        {"OpenMultiplayerRoomName", &GameUIController::OpenMultiplayerRoomName},
        {"CloseMultiplayerRoomName", &GameUIController::CloseMultiplayerRoomName},
        {"MultiplayerFriendMatch", &GameUIController::MultiplayerFriendMatch},
        {"MultiplayerRandomMatch", &GameUIController::MultiplayerRandomMatch},
        {"MultiplayerFriendWaitCloseBtn", &GameUIController::MultiplayerFriendWaitCloseBtn},
        {"PauseBtn", &GameUIController::PauseBtn},
        {"ResumeBtn", &GameUIController::ResumeBtn},
        {"RestartBtn", &GameUIController::RestartBtn},
        {"LeaveBtn", &GameUIController::LeaveBtn},
    };
    std::vector<platform::Button*> buttons;
    Object().FindAllInChildren(buttons, true);
    // The init-capture fn = fn is needed because C++17 does not let a lambda capture a structured
    // binding by name. Each handler also keeps a plain this, so it must not be called after the
    // controller is gone.
    for (platform::Button* b : buttons)
        for (const auto& [name, fn] : handlers)
            if (b->onClick == name) b->handler = [this, fn = fn] { (this->*fn)(); };
    std::vector<platform::InputField*> fields;
    Object().FindAllInChildren(fields, true);
    // Fields use the same table, so any of these methods can also answer the end of editing.
    for (platform::InputField* f : fields)
        for (const auto& [name, fn] : handlers)
            if (f->onEndEdit == name) f->endEditHandler = [this, fn = fn] { (this->*fn)(); };
}

void GameUIController::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnSlamDunkSlider, this, &GameUIController::SetSlamDunkValue);
    subscriptions.Add(e.OnDunkingActiveDeactive, this, &GameUIController::DunkingActiveDeactive);
    subscriptions.Add(e.OnSetPlayTime, this, &GameUIController::SetPlayTime);
    subscriptions.Add(e.OnSetScore, this, &GameUIController::Score);
    subscriptions.Add(e.OnEndMatchUI, this, &GameUIController::EndGameUI);
}

// Prepares a match, then shows it. The name labels have three cases: cleared when no multiplayer
// is involved, given the saved name and a placeholder rival when MultiplayerOpen() holds before an
// online match, and left untouched once multiPlayer is set.
void GameUIController::GamePlaySetup() {
    if (powerUpOffScreenIndicator) powerUpOffScreenIndicator->Reset();
    if (BallController* ball = GlobalVariables::ballController.Get()) ball->Setup();
    if (ballOffscreenIndicator) ballOffscreenIndicator->Setup();
    platform::SettingsStore* s = GetEngine().Settings();
    bool namesShown = MultiplayerOpen() || GlobalVariables::multiPlayer;
    if (!namesShown) {
        for (platform::Text* t : userNamePlayerTexts) t->text.clear();
        for (platform::Text* t : userNameOppTexts) t->text.clear();
    } else if (!GlobalVariables::multiPlayer) {
        std::string name = s->GetString(Config::PP_Username);
        for (platform::Text* t : userNamePlayerTexts) t->text = name;
        for (platform::Text* t : userNameOppTexts) t->text = "Username";
    }
    GamePlayUI();
}

void GameUIController::PracticeSetup() {
    // Left set, this flag would send EndGameUI down the playoffs branch.
    GlobalVariables::playOffMatch = false;
    // Changed before the ball is looked up, so Setup runs on whichever ball is current afterwards.
    Utilities::ChangeBall();
    if (BallController* ball = GlobalVariables::ballController.Get()) ball->Setup();
    if (ballOffscreenIndicator) ballOffscreenIndicator->Setup();
    PracticeUI();
}

void GameUIController::GamePlayUI() {
    // A staged showing still under way would go on activating elements of a group that is about to
    // be hidden, so routines stop before any hiding.
    StopAllRoutines();
    for (auto* group : {&playOffsUIElements, &practiceUIElements, &endGameUIElements,
                        &practiceLetsMatchUIElements, &multiplayerMenuUIElements})
        DisableUIElements(*group);
    HideSearchExtras();
    DisableUIElements(gameplayUIElements);
    // The first element waits half of matchStartTime, and each later one follows 0.2 s after the
    // one before.
    StartRoutine(ShowUIElements(gameplayUIElements, Config::matchStartTime * 0.5f, 0.2f));
    if (joystick) joystick->SetActive(true);
    if (pauseBtn) pauseBtn->SetActive(CanPause());
    // From a number, not a literal: GCC 12 warns falsely on assigning the literal here.
    if (playerScoreText) playerScoreText->text = std::to_string(0);
    if (oppScoreText) oppScoreText->text = std::to_string(0);
    ColourScoreBoxes();
    ResetSlamDunkBar();
    if (pointTextController) pointTextController->Object().SetActive(false);
}

void GameUIController::ColourScoreBoxes() {
    // The characters' kits vary: a box of a fixed colour would name the rival in blue by a
    // character in blue.
    auto wear = [](platform::Image* box, platform::Text* title, CharacterManagerSC* side,
                   int look) {
        // With no character on that side, its box and title keep the colours they had.
        if (!side || !side->characterTypeController) return;
        platform::Color kit = side->characterTypeController->Kit(look);
        // The tint maps each channel from 0..1 to 0.5..1: a kit of 0.2, 0.4, 1.0 gives a title of
        // 0.6, 0.7, 1.0.
        if (box) box->color = kit;
        // Over the dark end panel a tint of the kit reads where the kit itself may not.
        if (title) title->color = {0.5f + 0.5f * kit.r, 0.5f + 0.5f * kit.g, 0.5f + 0.5f * kit.b};
    };
    wear(playerScoreBox, endPlayerTitle, GlobalVariables::playerManager.Get(),
         GlobalVariables::playerCharacterInd);
    wear(oppScoreBox, endOppTitle, GlobalVariables::npcManager.Get(),
         GlobalVariables::npcCharacterInd);
}

void GameUIController::PracticeUI() {
    StopAllRoutines();
    if (pauseBtn) pauseBtn->SetActive(false);
    for (auto* group : {&playOffsUIElements, &endGameUIElements, &gameplayUIElements,
                        &practiceLetsMatchUIElements, &multiplayerMenuUIElements})
        DisableUIElements(*group);
    DisableUIElements(practiceUIElements);
    StartRoutine(ShowUIElements(practiceUIElements, 0.f, 0.2f));
    if (buttonExit) {
        platform::SettingsStore* s = GetEngine().Settings();
        // Only the key's presence counts, not its value. Without a settings store the exit stays
        // hidden.
        buttonExit->SetActive(s && s->HasKey(Config::PP_tutorialDone));
    }
    ResetSlamDunkBar();
    // Cancelled before scheduling, so that entering practice twice within two seconds leaves one
    // pending call, timed from the latest entry.
    CancelCall("ShowMission");
    CallLater("ShowMission", 2.f);
}

// Reached from EndGameUI after a playoff match. The joystick is not touched here; EndGameUI has
// already hidden it by then.
void GameUIController::PlayoffsUI() {
    StopAllRoutines();
    if (pauseBtn) pauseBtn->SetActive(false);
    for (auto* group : {&endGameUIElements, &gameplayUIElements, &practiceUIElements,
                        &practiceLetsMatchUIElements, &multiplayerMenuUIElements})
        DisableUIElements(*group);
    DisableUIElements(playOffsUIElements);
    StartRoutine(ShowUIElements(playOffsUIElements, 0.f, 0.2f));
    if (buttonExit) buttonExit->SetActive(false);  // the table has its own way back
    ResetSlamDunkBar();
    if (playOffsController) playOffsController->FillTable();
    PlaySfx(Sfx::BigWhoosh);
}

void GameUIController::ShowMission() {
    // Runs two seconds after practice opens, when the player may have moved to another screen; the
    // mission is shown only if its object is still active along with its parents.
    if (practiceMissionController && practiceMissionController->Object().IsActiveInHierarchy())
        practiceMissionController->ShowMission();
}

// The list is taken by value because the coroutine outlives the call: a reference could dangle or
// change between waits. The objects themselves are not owned, so they must live until the routine
// ends or is stopped. With delay 0 and step 0.2, three elements appear at about 0, 0.2 and 0.4 s.
platform::Routine GameUIController::ShowUIElements(std::vector<SceneObject*> elements, float delay,
                                                   float step) {
    co_await Wait(delay);
    for (SceneObject* o : elements) {
        o->SetActive(true);
        co_await Wait(step);
    }
}

// Takes effect at once, unlike the staged showing. Entries are used unchecked, so a group must not
// hold null.
void GameUIController::DisableUIElements(const std::vector<SceneObject*>& elements) {
    for (SceneObject* o : elements) o->SetActive(false);
}

}  // namespace hr
