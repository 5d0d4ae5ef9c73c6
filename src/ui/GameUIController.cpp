#include "ui/GameUIController.h"

#include <fmt/format.h>
#include <algorithm>

#include "ball/BallController.h"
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

namespace hr {

using platform::SceneObject;

namespace {
// The power-ups in the order their tiles fill; the power-up set-up list takes this over once
// the power-ups are on the court.
constexpr PowerUpType kTileOrder[] = {PowerUpType::cola,     PowerUpType::ice,
                                      PowerUpType::fireBall, PowerUpType::lighting,
                                      PowerUpType::rocket,   PowerUpType::goldenBall};

const char* IconOf(PowerUpType t) {
    switch (t) {
        case PowerUpType::cola:
            return "cola";
        case PowerUpType::ice:
            return "ice";
        case PowerUpType::fireBall:
            return "fireBall";
        case PowerUpType::lighting:
            return "lighting";
        case PowerUpType::rocket:
            return "rocket";
        case PowerUpType::goldenBall:
            return "goldenBall";
        case PowerUpType::none:
            break;
    }
    return "";
}
}  // namespace

void GameUIController::OnCreate() {
    powerUps = GetScene().Find<PowerUps>(true);
    if (!powerUpOffScreenIndicator)
        powerUpOffScreenIndicator = FindInChildren<PowerUpOffScreenIndicator>(true);
    if (!ballOffscreenIndicator)
        ballOffscreenIndicator = FindInChildren<BallOffscreenIndicator>(true);
    RegisterCall("ShowMission", [this] { ShowMission(); });
    BindButtons();
}

void GameUIController::BindButtons() {
    // The scene names each button's handler; these are the ones this controller answers.
    const std::pair<const char*, void (GameUIController::*)()> handlers[] = {
        {"KeepPracticingBtnClicked", &GameUIController::KeepPracticingBtnClicked},
        {"NextMatchBtn", &GameUIController::NextMatchBtn},
        {"LetsMatchBtn", &GameUIController::LetsMatchBtn},
        {"LoadLevel", &GameUIController::LoadLevel},
        {"LoadPractice", &GameUIController::LoadPractice},
        {"PracticeLetsMatchUI", &GameUIController::PracticeLetsMatchUI},
    };
    std::vector<platform::Button*> buttons;
    Object().FindAllInChildren(buttons, true);
    for (platform::Button* b : buttons)
        for (const auto& [name, fn] : handlers)
            if (b->onClick == name) b->handler = [this, fn = fn] { (this->*fn)(); };
}

void GameUIController::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnSlamDunkSlider, this, &GameUIController::SetSlamDunkValue);
    subscriptions.Add(e.OnDunkingActiveDeactive, this, &GameUIController::DunkingActiveDeactive);
    subscriptions.Add(e.OnSetPlayTime, this, &GameUIController::SetPlayTime);
    subscriptions.Add(e.OnSetScore, this, &GameUIController::Score);
    subscriptions.Add(e.OnEndMatchUI, this, &GameUIController::EndGameUI);
}

void GameUIController::GamePlaySetup() {
    if (powerUpOffScreenIndicator) powerUpOffScreenIndicator->Reset();
    if (BallController* ball = GlobalVariables::ballController.Get()) ball->Setup();
    if (ballOffscreenIndicator) ballOffscreenIndicator->Setup();
    platform::SettingsStore* s = GetEngine().Settings();
    bool namesShown = s && s->HasKey(Config::PP_MultiplayerOpen);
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
    GlobalVariables::playOffMatch = false;
    Utilities::ChangeBall();
    if (BallController* ball = GlobalVariables::ballController.Get()) ball->Setup();
    if (ballOffscreenIndicator) ballOffscreenIndicator->Setup();
    PracticeUI();
}

void GameUIController::GamePlayUI() {
    StopAllRoutines();
    for (auto* group : {&playOffsUIElements, &practiceUIElements, &endGameUIElements,
                        &practiceLetsMatchUIElements, &multiplayerMenuUIElements})
        DisableUIElements(*group);
    DisableUIElements(gameplayUIElements);
    StartRoutine(ShowUIElements(gameplayUIElements, Config::matchStartTime * 0.5f, 0.2f));
    if (joystick) joystick->SetActive(true);
    // From a number, not a literal: GCC 12 warns falsely on assigning the literal here.
    if (playerScoreText) playerScoreText->text = std::to_string(0);
    if (oppScoreText) oppScoreText->text = std::to_string(0);
    ResetSlamDunkBar();
    if (pointTextController) pointTextController->Object().SetActive(false);
}

void GameUIController::PracticeUI() {
    StopAllRoutines();
    for (auto* group : {&playOffsUIElements, &endGameUIElements, &gameplayUIElements,
                        &practiceLetsMatchUIElements, &multiplayerMenuUIElements})
        DisableUIElements(*group);
    DisableUIElements(practiceUIElements);
    StartRoutine(ShowUIElements(practiceUIElements, 0.f, 0.2f));
    if (buttonExit) {
        platform::SettingsStore* s = GetEngine().Settings();
        buttonExit->SetActive(s && s->HasKey(Config::PP_tutorialDone));
    }
    ResetSlamDunkBar();
    CancelCall("ShowMission");
    CallLater("ShowMission", 2.f);
}

void GameUIController::ShowMission() {
    // The practice missions take it from here once they are on the court.
}

void GameUIController::UpdateScore(bool player, int value) {
    if (pointTextController) pointTextController->Object().SetActive(false);
    platform::Text* label = player ? playerScoreText : oppScoreText;
    if (!label) return;
    label->text = std::to_string(value);
    // Off and on again, so its appearance plays once more.
    label->Object().SetActive(false);
    label->Object().SetActive(true);
}

void GameUIController::Score(platform::Vec3 pos, std::array<int, 2> pointScore,
                             std::array<bool, 3> flags) {
    platform::Text* label = flags[0] ? playerScoreText : oppScoreText;
    if (!pointTextController || !label) return;
    pointTextController->Object().SetActive(true);
    pointTextController->ShowPointText(pos, pointScore[0], pointScore[1], flags[0], flags[1],
                                       flags[2], &label->GetTransform());
}

void GameUIController::SetPlayTime(std::string text, float timer) {
    if (!playTimeText) return;
    playTimeText->text = std::move(text);
    auto colour = [&](size_t i) {
        if (i < playTimeColors.size()) playTimeText->color = playTimeColors[i];
    };
    if (timer == 0.f) {
        colour(2);
        playTimeText->fontSize = 40.f;
    } else if (timer <= 10.f) {
        colour(1);
        playTimeText->fontSize = 60.f;
    } else {
        colour(0);
        playTimeText->fontSize = 50.f;
    }
}

void GameUIController::ResetSlamDunkBar() {
    float full = static_cast<float>(Config::slamDunkPoint);
    if (slamDunkSlider) {
        slamDunkSlider->maxValue = full;
        slamDunkSlider->SetValue(full);
    }
    if (slamDunkSliderCorr) StopRoutine(slamDunkSliderCorr);
    slamDunkSliderCorr = StartRoutine(
        SlamDunkValueNum(Config::matchStartTime, 0.f, Config::slamDunkSliderZeroSpeed));
    if (slamDukSliderHandleParticle) slamDukSliderHandleParticle->SetActive(false);
    SlamDunkSliderEffect(false);
}

void GameUIController::SetSlamDunkValue(float delay, float value, float speed) {
    if (slamDunkSliderCorr) StopRoutine(slamDunkSliderCorr);
    slamDunkSliderCorr = StartRoutine(SlamDunkValueNum(delay, value, speed));
}

platform::Routine GameUIController::SlamDunkValueNum(float delay, float value, float speed) {
    co_await Wait(delay);
    if (slamDukSliderHandleParticle) {
        slamDukSliderHandleParticle->SetActive(false);
        slamDukSliderHandleParticle->SetActive(true);
    }
    float full = static_cast<float>(Config::slamDunkPoint);
    value = std::clamp(value, 0.f, full);
    if (!slamDunkSlider) co_return;
    for (;;) {
        float& v = slamDunkSlider->value;
        if (v == value) {
            if (v == full) SlamDunkSliderEffect(true);
            if (v == 0.f) SlamDunkSliderEffect(false);
            co_return;
        }
        v += (value - v) * std::clamp(speed * GetTime().DeltaTime(), 0.f, 1.f);
        if (std::abs(v - value) <= 0.1f) v = value;
        co_await NextFrame();
    }
}

void GameUIController::SlamDunkSliderEffect(bool on) {
    for (SceneObject* o : slamDunkSliderParticles) o->SetActive(on);
    for (platform::Animator* a : slamDunkSliderAnims) a->SetBool(Config::animatorBlink, on);
}

void GameUIController::DunkingActiveDeactive(bool active) {
    if (slamDunkBar) slamDunkBar->SetActive(active);
}

platform::Routine GameUIController::ShowUIElements(std::vector<SceneObject*> elements, float delay,
                                                   float step) {
    co_await Wait(delay);
    for (SceneObject* o : elements) {
        o->SetActive(true);
        co_await Wait(step);
    }
}

void GameUIController::DisableUIElements(const std::vector<SceneObject*>& elements) {
    for (SceneObject* o : elements) o->SetActive(false);
}

void GameUIController::EndGameUI() {
    if (platform::SettingsStore* s = GetEngine().Settings())
        s->SetInt(Config::PP_MatchPlayed, s->GetInt(Config::PP_MatchPlayed, 0) + 1);
    DisableUIElements(gameplayUIElements);
    if (joystick) joystick->SetActive(false);
    FillEndGameUIValues();
    DisableUIElements(endGameUIElements);
    StartRoutine(ShowUIElements(endGameUIElements, 0.f, 0.1f));
}

void GameUIController::FillEndGameUIValues() {
    const PlayerStats& p = GlobalVariables::playerStats;
    const PlayerStats& n = GlobalVariables::npcStats;
    DisableUIElements(winDrawLoseTexts);
    size_t shown = p.score > n.score ? 0 : p.score < n.score ? 1 : 2;
    if (shown < winDrawLoseTexts.size()) winDrawLoseTexts[shown]->SetActive(true);
    auto row = [](StatsLineController* line, std::string player, std::string npc) {
        if (!line) return;
        if (line->playerValueText) line->playerValueText->text = std::move(player);
        if (line->npcValueText) line->npcValueText->text = std::move(npc);
    };
    row(scoreStatsLine, std::to_string(p.score), std::to_string(n.score));
    row(pts2StatsLine, GetPtsStatsLineValue(p.twoPtsShootCount, p.twoPtsScoreCount),
        GetPtsStatsLineValue(n.twoPtsShootCount, n.twoPtsScoreCount));
    row(pts3StatsLine, GetPtsStatsLineValue(p.threePtsShootCount, p.threePtsScoreCount),
        GetPtsStatsLineValue(n.threePtsShootCount, n.threePtsScoreCount));
    row(pts5StatsLine, GetPtsStatsLineValue(p.fivePtsShootCount, p.fivePtsScoreCount),
        GetPtsStatsLineValue(n.fivePtsShootCount, n.fivePtsScoreCount));
    row(slamDunkStatsLine, std::to_string(p.slamDunkCount), std::to_string(n.slamDunkCount));
    row(stealStatsLine, std::to_string(p.stealCount), std::to_string(n.stealCount));
    SetStatsPowerUp(p.powerUpUses, playerStatsPowerUpControllers);
    SetStatsPowerUp(n.powerUpUses, npcStatsPowerUpControllers);
}

std::string GameUIController::GetPtsStatsLineValue(int tryCount, int successCount) {
    int tries = std::max(tryCount, successCount);
    int percentage = std::clamp(Utilities::GetPercentage(tries, successCount), 0, 100);
    return fmt::format("{}/{} ({}%)", successCount, tries, percentage);
}

int GameUIController::GetStatsPowerUpUseCount(PowerUpType type,
                                              const std::vector<PowerUpType>& uses) {
    return static_cast<int>(std::count(uses.begin(), uses.end(), type));
}

void GameUIController::SetStatsPowerUp(const std::vector<PowerUpType>& uses,
                                       const std::vector<StatsPowerUpController*>& tiles) {
    for (StatsPowerUpController* t : tiles) t->Object().SetActive(false);
    std::vector<std::pair<PowerUpType, std::string>> order;
    if (powerUps)
        for (const PowerUpSetup& s : powerUps->powerUpSetups)
            order.push_back({s.powerUpType, s.powerUpIcon});
    else
        for (PowerUpType type : kTileOrder) order.push_back({type, IconOf(type)});
    size_t slot = 0;
    for (const auto& [type, icon] : order) {
        if (slot >= tiles.size()) break;
        int count = GetStatsPowerUpUseCount(type, uses);
        if (count <= 0) continue;
        StatsPowerUpController* tile = tiles[slot++];
        if (tile->countText) tile->countText->text = std::to_string(count);
        if (tile->powerUpIcon) tile->powerUpIcon->icon = icon;
        tile->Object().SetActive(true);
    }
}

void GameUIController::PracticeLetsMatchUI() {
    DisableUIElements(multiplayerMenuUIElements);
    DisableUIElements(practiceUIElements);
    bus().OnDunkingActiveDeactive.Raise(false);
    platform::SettingsStore* s = GetEngine().Settings();
    if (multiplayerUserNameInputField && s)
        multiplayerUserNameInputField->SetText(s->GetString(Config::PP_Username));
    bool online = s && s->HasKey(Config::PP_MultiplayerOpen);
    if (multiplayerUserNameInputField) multiplayerUserNameInputField->Object().SetActive(online);
    if (multiplayerMatchBtns) multiplayerMatchBtns->SetActive(online);
    if (characterSelectHeader) characterSelectHeader->SetActive(!online);
    if (singleMatchBtns) singleMatchBtns->SetActive(!online);
    DisableUIElements(practiceLetsMatchUIElements);
    StartRoutine(ShowUIElements(practiceLetsMatchUIElements, 0.f, 0.1f));
    PlaySfx(Sfx::BigWhoosh);
}

void GameUIController::KeepPracticingBtnClicked() {
    PlaySfx(Sfx::MenuClick);
    PracticeUI();
}

void GameUIController::NextMatchBtn() {
    Utilities::ChangeBall();
    Utilities::ChangeCharacter(false);
    LoadLevel();
}

void GameUIController::LetsMatchBtn() {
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
    co_await Wait(delay);
    asy = platform::Scenes::LoadAsync(GetEngine(), sceneName);
    asy->allowSceneActivation = false;
    for (;;) {
        if (asy->Progress() >= 0.9f) {
            GoToScene();
            co_return;
        }
        co_await NextFrame();
    }
}

void GameUIController::GoToScene() {
    if (asy) asy->allowSceneActivation = true;
}

}  // namespace hr
