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
class OnlineRoomLink;
class NetworkPlayerLink;
class UIAvatarController;

// The one interface controller of the practice hub and the match: which groups show, the HUD
// kept current from the bus, the end-of-match screen and the buttons between the modes.
class GameUIController : public platform::Component {
public:
    PowerUps* powerUps = nullptr;                            // found at creation
    std::vector<platform::SceneObject*> gameplayUIElements;  // from the scene, as all below
    platform::Text* playerScoreText = nullptr;
    platform::Text* oppScoreText = nullptr;
    platform::Image* playerScoreBox = nullptr;  // each wears its side's kit
    platform::Image* oppScoreBox = nullptr;
    platform::Text* endPlayerTitle = nullptr;  // the end screen's column heads, a kit's tint
    platform::Text* endOppTitle = nullptr;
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
    // The points the golden ball added on top of the goals' own; shown only when there were any.
    StatsLineController* bonusStatsLine = nullptr;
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
    // The online screens' own (from the scene, as the group lists above).
    platform::SceneObject* multiplayerMenuBG = nullptr;
    platform::SceneObject* multiplayerMotionBlurEffect = nullptr;
    UIAvatarController* multiplauerUIAvatarP = nullptr;
    UIAvatarController* multiplauerUIAvatarO = nullptr;
    platform::InputField* multiplayerRoomNameInputField = nullptr;
    platform::SceneObject* multiplayerRoomNamePopup = nullptr;
    platform::SceneObject* multiplayerFriendWaitCloseBtn = nullptr;
    bool friendMatch = false;
    // What the search screen says it is doing, and the count-in.
    platform::Text* multiplayerStatusText = nullptr;
    // "BY FORFEIT" under the win on the end screen.
    platform::SceneObject* forfeitText = nullptr;
    // The end screen's buttons: after an online match only the way back to practice stays, as
    // the next match would be against the computer.
    platform::SceneObject* nextMatchBtn = nullptr;
    platform::SceneObject* practiceBtn = nullptr;
    // The pause: its button on the match screen and the menu over the stopped match.
    platform::SceneObject* pauseBtn = nullptr;
    platform::SceneObject* pausePanel = nullptr;
    // The room handler of the scene, found when the screens first need it.
    platform::Ref<OnlineRoomLink> onlineRoom;

    // Creation and the mode set-ups (ui/GameUIController.cpp).
    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void GamePlaySetup();
    void PracticeSetup();
    void GamePlayUI();
    // Each score box in its side's kit.
    void ColourScoreBoxes();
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

    // The pause of a match against the computer (ui/Pause.cpp): the button, Escape, a
    // gamepad's start or the game going out of sight stop the clock and the play.
    void OnFrame() override;
    bool CanPause() const;
    bool Paused() const;
    void PauseBtn();
    void ResumeBtn();
    void RestartBtn();
    void LeaveBtn();

    // The online screens (ui/OnlineScreens.cpp).
    // The online controls show while the launch left the key, or a configured server answered.
    bool MultiplayerOpen() const;
    void SaveUserName();
    void OpenCloseMultiplayerRoomName(bool OpenClose);
    // The popup's two buttons, each naming its own way.
    void OpenMultiplayerRoomName() { OpenCloseMultiplayerRoomName(true); }
    void CloseMultiplayerRoomName() { OpenCloseMultiplayerRoomName(false); }
    void MultiplayerFriendMatch();
    void MultiplayerRandomMatch();
    void MultiplayerMatchSetup();
    platform::Routine MultiplayerOpponetCharSeletion();
    void MultiplayerFriendWaitCloseBtn();
    void MultiplayerClientCharacarterInfoToServer(int charId, const std::string& userName,
                                                  NetworkPlayerLink* networkPlayer);
    void MultiplayerServerCharacarterInfoToClient(int charId, const std::string& userName,
                                                  bool isServer);
    platform::Routine StartMultiplayerMatch();
    void LostConnectionPopup(const std::string& message);
    void CloseLostConnectionPopup();
    // The room ended without this player closing it: the other side left, or this phone lost
    // the server (`why` says how). Mid-match (the match is ended already: won by forfeit, or
    // given up with the connection) the player is told what happened; before it, led back.
    void OnlineRoomEnded(bool opponentLeft, bool midMatch, const std::string& why);
    // The search's state, for tests and the headless run.
    bool Searching() const { return searching_; }
    // Shown while the online screens stand in for the whole screen (search, count-in).
    static inline bool searchWasFriend = false;

private:
    void BindButtons();
    OnlineRoomLink* Room();
    void ShowSearchStatus(const std::string& text);
    // What the search shows besides its group: the streaks and the give-up button.
    void HideSearchExtras();
    bool searching_ = false;
    bool searchGaveUp_ = false;
    // The lost-connection popup leads back to the practice court: the match cannot go on.
    bool popupLeaves_ = false;
    platform::RoutineHandle searchRoutine_;
    platform::Routine SlamDunkValueNum(float delay, float value, float speed);
};

}  // namespace hr
