/*
 * Fills the global component registry with the interface's component types, so that they can be
 * found by name and their fields reached by name. An entry ties together a C++ type, the string it
 * is known by and pairs of field string and member pointer. Members left off a list, such as
 * PointTextController's score, are run-time state that begins at its initialiser. One function
 * makes the calls in a single pass and keeps nothing itself: the result lives in the registry.
 */
#include "ball/BasketballMeshController.h"
#include "characters/CharacterTypeController.h"
#include "platform/assets/Reflect.h"
#include "platform/render/Camera.h"
#include "presentation/crowd/Audiences.h"
#include "ui/AudienceOnOffBtn.h"
#include "ui/GameUIController.h"
#include "ui/JoystickFocusController.h"
#include "ui/PointTextController.h"
#include "ui/SelectCharacterController.h"
#include "ui/SoundOnOffBtn.h"
#include "ui/StatsLineController.h"
#include "ui/UIAvatarController.h"
#include "ui/UICharacterController.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;
using platform::RegisterStruct;

// Has to run before anything asks the registry for one of these names. Playoffs, with its pure
// virtual methods, cannot be created itself and has no entry here.
void RegisterUiTypes() {
    // The reference matters: a plain auto would ask for a copy, and entries added to a copy would
    // be gone on return.
    auto& reg = ComponentRegistry::Global();
    // The compiler checks the type and the member pointers, not the strings. Renaming a member
    // breaks the build here, while a mistyped string builds without complaint.
    reg.Register<AudienceOnOffBtn>("AudienceOnOffBtn",
                                   FieldList<AudienceOnOffBtn>()
                                       .Add("audiences", &AudienceOnOffBtn::audiences)
                                       .Add("onOffIcons", &AudienceOnOffBtn::onOffIcons));
    using G = GameUIController;
    // Strings repeat the members' spelling letter for letter, odd ones such as
    // slamDukSliderHandleParticle and multiplauerUIAvatarP included, so tidying one side alone
    // makes the two differ. pausePanel and pauseBtn may stay null: PauseBtn and ResumeBtn test
    // both before use, and the clock still stops and starts without them.
    reg.Register<G>("GameUIController",
                    FieldList<G>()
                        .Add("gameplayUIElements", &G::gameplayUIElements)
                        .Add("playerScoreText", &G::playerScoreText)
                        .Add("oppScoreText", &G::oppScoreText)
                        .Add("playerScoreBox", &G::playerScoreBox)
                        .Add("oppScoreBox", &G::oppScoreBox)
                        .Add("endPlayerTitle", &G::endPlayerTitle)
                        .Add("endOppTitle", &G::endOppTitle)
                        .Add("playTimeText", &G::playTimeText)
                        .Add("playTimeColors", &G::playTimeColors)
                        .Add("slamDunkBar", &G::slamDunkBar)
                        .Add("slamDunkSlider", &G::slamDunkSlider)
                        .Add("slamDunkSliderParticles", &G::slamDunkSliderParticles)
                        .Add("slamDukSliderHandleParticle", &G::slamDukSliderHandleParticle)
                        .Add("slamDunkSliderAnims", &G::slamDunkSliderAnims)
                        .Add("joystick", &G::joystick)
                        .Add("pointTextController", &G::pointTextController)
                        .Add("practiceMissionController", &G::practiceMissionController)
                        .Add("practiceUIElements", &G::practiceUIElements)
                        .Add("practiceLetsMatchUIElements", &G::practiceLetsMatchUIElements)
                        .Add("buttonExit", &G::buttonExit)
                        .Add("characterSelectHeader", &G::characterSelectHeader)
                        .Add("multiplayerMatchBtns", &G::multiplayerMatchBtns)
                        .Add("singleMatchBtns", &G::singleMatchBtns)
                        .Add("multiplayerUserNameInputField", &G::multiplayerUserNameInputField)
                        .Add("practiceChallengerController", &G::practiceChallengerController)
                        .Add("endGameUIElements", &G::endGameUIElements)
                        .Add("winDrawLoseTexts", &G::winDrawLoseTexts)
                        .Add("scoreStatsLine", &G::scoreStatsLine)
                        .Add("pts2StatsLine", &G::pts2StatsLine)
                        .Add("pts3StatsLine", &G::pts3StatsLine)
                        .Add("pts5StatsLine", &G::pts5StatsLine)
                        .Add("slamDunkStatsLine", &G::slamDunkStatsLine)
                        .Add("stealStatsLine", &G::stealStatsLine)
                        .Add("bonusStatsLine", &G::bonusStatsLine)
                        .Add("playOffsController", &G::playOffsController)
                        .Add("playOffsUIElements", &G::playOffsUIElements)
                        .Add("multiplayerMenuUIElements", &G::multiplayerMenuUIElements)
                        .Add("lostConnectionPopup", &G::lostConnectionPopup)
                        .Add("lostConnectionPopupMessageText", &G::lostConnectionPopupMessageText)
                        .Add("userNamePlayerTexts", &G::userNamePlayerTexts)
                        .Add("userNameOppTexts", &G::userNameOppTexts)
                        .Add("multiplayerMenuBG", &G::multiplayerMenuBG)
                        .Add("multiplayerMotionBlurEffect", &G::multiplayerMotionBlurEffect)
                        .Add("multiplauerUIAvatarP", &G::multiplauerUIAvatarP)
                        .Add("multiplauerUIAvatarO", &G::multiplauerUIAvatarO)
                        .Add("multiplayerRoomNameInputField", &G::multiplayerRoomNameInputField)
                        .Add("multiplayerRoomNamePopup", &G::multiplayerRoomNamePopup)
                        .Add("multiplayerFriendWaitCloseBtn", &G::multiplayerFriendWaitCloseBtn)
                        .Add("multiplayerStatusText", &G::multiplayerStatusText)
                        .Add("forfeitText", &G::forfeitText)
                        .Add("nextMatchBtn", &G::nextMatchBtn)
                        .Add("practiceBtn", &G::practiceBtn)
                        .Add("pauseBtn", &G::pauseBtn)
                        .Add("pausePanel", &G::pausePanel)
                        .Add("playerStatsPowerUpControllers", &G::playerStatsPowerUpControllers)
                        .Add("npcStatsPowerUpControllers", &G::npcStatsPowerUpControllers)
                        .RemapOnly("powerUps", &G::powerUps)
                        .RemapOnly("powerUpOffScreenIndicator", &G::powerUpOffScreenIndicator)
                        .RemapOnly("ballOffscreenIndicator", &G::ballOffscreenIndicator));
    using P = PointTextController;
    // showTime is the one number listed, with 0.6 game seconds as its initial value. The player
    // flag, the score and the destination are passed to ShowPointText for each showing, so the
    // first two have no entry and destinationTransform goes through RemapOnly, as does the other
    // transform pointer.
    reg.Register<P>("PointTextController",
                    FieldList<P>()
                        .Add("gameUIController", &P::gameUIController)
                        .Add("pointText", &P::pointText)
                        .Add("doubleText", &P::doubleText)
                        .Add("perfectShotText", &P::perfectShotText)
                        .Add("showTime", &P::showTime)
                        .RemapOnly("pointTextTransformParent", &P::pointTextTransformParent)
                        .RemapOnly("destinationTransform", &P::destinationTransform));
    // The order inside onOffIcons carries meaning: first the icon for sound on, then the one for
    // sound off. _on has no entry because the switch's state is kept in the settings, not with the
    // widget.
    reg.Register<SoundOnOffBtn>(
        "SoundOnOffBtn", FieldList<SoundOnOffBtn>().Add("onOffIcons", &SoundOnOffBtn::onOffIcons));
    using A = UIAvatarController;
    // The two flags come from the template and decide whose look is taken. The character, its type
    // controller and the camera belong to the rig the widget builds when it first shows, hence
    // RemapOnly for those three pointers. shown_ and wanted_ are private, so they could not be
    // named here; both start at -1, meaning no look yet.
    reg.Register<A>("UIAvatarController",
                    FieldList<A>()
                        .Add("player", &A::player)
                        .Add("dontSetAuto", &A::dontSetAuto)
                        .Add("rawImage", &A::rawImage)
                        .RemapOnly("uICharacterController", &A::uICharacterController)
                        .RemapOnly("characterTypeController", &A::characterTypeController)
                        .RemapOnly("cam", &A::cam));
    // A plain struct, not a component, so it is registered by its fields alone, without a name. It
    // is described ahead of UICharacterController, whose pose list is a vector of it. A pose
    // without a ball has a null pointer there, the member's initial value.
    RegisterStruct<UICharacterPoseSetup>(FieldList<UICharacterPoseSetup>()
                                             .Add("name", &UICharacterPoseSetup::name)
                                             .Add("ball", &UICharacterPoseSetup::ball));
    using U = UICharacterController;
    // The order of uICharacterPoseSetup matters, since DrawPose treats the last pose as a spare:
    // with four entries, indexes 0 to 2 can be drawn. prewInd has no entry and starts at -1, which
    // is no pose's index, so the first draw has no predecessor to avoid.
    reg.Register<U>("UICharacterController",
                    FieldList<U>()
                        .Add("uICharacterPoseSetup", &U::uICharacterPoseSetup)
                        .Add("animator", &U::animator)
                        .RemapOnly("basketballMeshControllers", &U::basketballMeshControllers));
    // The avatar is the one field. The two arrows are known by their names among the object's
    // children, so they need no entry, but those child names must stay as they are.
    reg.Register<SelectCharacterController>(
        "SelectCharacterController",
        FieldList<SelectCharacterController>().Add("uIAvatarController",
                                                   &SelectCharacterController::uIAvatarController));
    using J = JoystickFocusController;
    reg.Register<J>("JoystickFocusController", FieldList<J>()
                                                   .Add("focusTR", &J::focusTR)
                                                   .Add("focusTL", &J::focusTL)
                                                   .Add("focusBR", &J::focusBR)
                                                   .Add("focusBL", &J::focusBL));
    // An empty list still registers the type under its name; it just offers no fields to fill.
    reg.Register<JoystickPlacement>("JoystickPlacement", FieldList<JoystickPlacement>());
    reg.Register<StickSettingBtn>(
        "StickSettingBtn", FieldList<StickSettingBtn>().Add("caption", &StickSettingBtn::caption));
    // Both members are text labels of the same type, so swapping them here would still compile and
    // would show the two sides' values in each other's place. Nothing in the row says which
    // statistic it carries; that is up to whoever fills it.
    reg.Register<StatsLineController>(
        "StatsLineController", FieldList<StatsLineController>()
                                   .Add("playerValueText", &StatsLineController::playerValueText)
                                   .Add("npcValueText", &StatsLineController::npcValueText));
    // Here the members differ in type, an image and a text.
    reg.Register<StatsPowerUpController>(
        "StatsPowerUpController", FieldList<StatsPowerUpController>()
                                      .Add("powerUpIcon", &StatsPowerUpController::powerUpIcon)
                                      .Add("countText", &StatsPowerUpController::countText));
}

}  // namespace hr
