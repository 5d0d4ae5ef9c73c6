#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PowerUpType.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Scenes.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "ui/PlayoffsHub.h"
#include "ui/PracticeHub.h"

namespace hr {

class PointTextController;
class StatsLineController;
class StatsPowerUpController;
class PowerUps;
class PowerUpOffScreenIndicator;
class BallOffscreenIndicator;

// The one interface controller of the practice hub and the match: which groups show, the HUD
// kept current from the bus, the end-of-match screen and the buttons between the modes.
class GameUIController : public platform::Component {
public:
    PowerUps* powerUps = nullptr;                            // found at creation
    std::vector<platform::SceneObject*> gameplayUIElements;  // from the scene, as all below
    platform::Text* playerScoreText = nullptr;
    platform::Text* oppScoreText = nullptr;
    platform::Text* playTimeText = nullptr;
    // More than 10 s left, 10 s or less, time over.
    std::vector<platform::Color> playTimeColors;
    platform::SceneObject* slamDunkBar = nullptr;
    platform::Slider* slamDunkSlider = nullptr;
    std::vector<platform::SceneObject*> slamDunkSliderParticles;
    platform::SceneObject* slamDukSliderHandleParticle = nullptr;
    std::vector<platform::Animator*> slamDunkSliderAnims;
    platform::RoutineHandle slamDunkSliderCorr;
    platform::SceneObject* joystick = nullptr;
    PointTextController* pointTextController = nullptr;
    // Found among the interface's own objects at creation.
    PowerUpOffScreenIndicator* powerUpOffScreenIndicator = nullptr;
    BallOffscreenIndicator* ballOffscreenIndicator = nullptr;
    PracticeMissions* practiceMissionController = nullptr;
    std::vector<platform::SceneObject*> practiceUIElements;
    std::vector<platform::SceneObject*> practiceLetsMatchUIElements;
    platform::SceneObject* buttonExit = nullptr;
    platform::SceneObject* characterSelectHeader = nullptr;
    platform::SceneObject* multiplayerMatchBtns = nullptr;
    platform::SceneObject* singleMatchBtns = nullptr;
    platform::InputField* multiplayerUserNameInputField = nullptr;
    PracticeChallenger* practiceChallengerController = nullptr;
    std::vector<platform::SceneObject*> endGameUIElements;
    std::vector<platform::SceneObject*> winDrawLoseTexts;  // win, lose, draw
    StatsLineController* scoreStatsLine = nullptr;
    StatsLineController* pts2StatsLine = nullptr;
    StatsLineController* pts3StatsLine = nullptr;
    StatsLineController* pts5StatsLine = nullptr;
    StatsLineController* slamDunkStatsLine = nullptr;
    StatsLineController* stealStatsLine = nullptr;
    Playoffs* playOffsController = nullptr;
    std::vector<platform::SceneObject*> playOffsUIElements;
    std::vector<platform::SceneObject*> multiplayerMenuUIElements;
    std::vector<platform::Text*> userNamePlayerTexts;
    std::vector<platform::Text*> userNameOppTexts;
    std::vector<StatsPowerUpController*> playerStatsPowerUpControllers;
    std::vector<StatsPowerUpController*> npcStatsPowerUpControllers;
    platform::SceneObject* lostConnectionPopup = nullptr;
    platform::Text* lostConnectionPopupMessageText = nullptr;
    bool multiplayerOpponentCharIdArrived = false;
    std::shared_ptr<platform::SceneLoad> asy;

    // Creation and the mode set-ups (ui/GameUIController.cpp).
    void OnCreate() override;
    void OnActivate() override;
    void GamePlaySetup();
    void PracticeSetup();
    void GamePlayUI();
    void PracticeUI();
    void PlayoffsUI();
    void ShowMission();
    platform::Routine ShowUIElements(std::vector<platform::SceneObject*> elements, float delay,
                                     float step);
    static void DisableUIElements(const std::vector<platform::SceneObject*>& elements);

    // The HUD (ui/Hud.cpp).
    void UpdateScore(bool player, int value);
    void Score(platform::Vec3 pos, std::array<int, 2> pointScore, std::array<bool, 3> flags);
    void SetPlayTime(std::string text, float timer);
    void ResetSlamDunkBar();
    void SetSlamDunkValue(float delay, float value, float speed);
    void SlamDunkSliderEffect(bool on);
    void DunkingActiveDeactive(bool active);

    // The end of a match (ui/EndScreen.cpp).
    void EndGameUI();
    void FillEndGameUIValues();
    static std::string GetPtsStatsLineValue(int tryCount, int successCount);
    void SetStatsPowerUp(const std::vector<PowerUpType>& uses,
                         const std::vector<StatsPowerUpController*>& tiles);
    static int GetStatsPowerUpUseCount(PowerUpType type, const std::vector<PowerUpType>& uses);

    // The menus and their buttons (ui/Menus.cpp).
    void PracticeLetsMatchUI();
    void KeepPracticingBtnClicked();
    void CratePlayoffBtn();
    void PlayoffMatchBtn();
    void NextMatchBtn();
    void LetsMatchBtn();
    void HidePracticeChallenger();
    void LoadLevel();
    void LoadPractice();
    platform::Routine LoadAsync(float delay, std::string sceneName);
    void GoToScene();

    // The online screens (ui/OnlineScreens.cpp).
    // The online controls show while the launch left the key, or a configured server answered.
    bool MultiplayerOpen() const;
    void MultiplayerMatchSetup();
    void LostConnectionPopup(const std::string& message);
    void CloseLostConnectionPopup();

private:
    void BindButtons();
    platform::Routine SlamDunkValueNum(float delay, float value, float speed);
};

}  // namespace hr
