#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTypeController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/NetworkLinks.h"
#include "foundation/Sfx.h"
#include "foundation/Utilities.h"
#include "platform/core/DebugLog.h"
#include "platform/net/ServerProbe.h"
#include "platform/storage/SettingsStore.h"
#include "ui/GameUIController.h"
#include "ui/UIAvatarController.h"

// The screens that lead into an online match and out of it: the name, the friend's room, the
// search with its flicking opponent, the exchange of looks and names, the count-in, and what
// the player is told when the room ends before the match does.

namespace hr {

namespace {
// The name the launch stores for a player who never typed one: shown as the field's hint.
constexpr std::string_view kDefaultName = "Username";

void SetTexts(const std::vector<platform::Text*>& texts, const std::string& value) {
    for (platform::Text* t : texts) t->text = value;
}
}  // namespace

bool GameUIController::MultiplayerOpen() const {
    platform::SettingsStore* s = GetEngine().Settings();
    // Only the key's presence counts, so a stored 0 opens multiplayer too. Without a settings
    // store the probe alone decides.
    return (s && s->HasKey(Config::PP_MultiplayerOpen)) || platform::net::ServerProbe::Answered();
}

OnlineRoomLink* GameUIController::Room() {
    if (!onlineRoom)
        for (OnlineRoomLink* r : GetScene().FindAll<OnlineRoomLink>(true))
            if (!r->IsDestroyed() && !r->Object().IsDestroyed()) onlineRoom = r;
    return onlineRoom.Get();
}

void GameUIController::SaveUserName() {
    platform::SettingsStore* s = GetEngine().Settings();
    if (!s || !multiplayerUserNameInputField) return;
    const std::string& name = multiplayerUserNameInputField->text;
    if (name.empty() || name == s->GetString(Config::PP_Username)) return;
    s->SetString(Config::PP_Username, name);
}

void GameUIController::OpenCloseMultiplayerRoomName(bool OpenClose) {
    if (multiplayerRoomNamePopup) multiplayerRoomNamePopup->SetActive(OpenClose);
    PlaySfx(OpenClose ? Sfx::BigWhoosh : Sfx::MenuClick);
}

void GameUIController::MultiplayerFriendMatch() {
    if (!multiplayerRoomNameInputField) return;
    if (multiplayerRoomNameInputField->text.empty()) {
        // Off and on again: the field's attention animation plays once more.
        multiplayerRoomNameInputField->Object().SetActive(false);
        multiplayerRoomNameInputField->Object().SetActive(true);
        return;
    }
    SaveUserName();
    friendMatch = true;
    if (multiplayerRoomNamePopup) multiplayerRoomNamePopup->SetActive(false);
    if (OnlineRoomLink* room = Room()) room->StartRoomGame(multiplayerRoomNameInputField->text);
}

void GameUIController::MultiplayerRandomMatch() {
    SaveUserName();
    friendMatch = false;
    MultiplayerMatchSetup();
    // The search looks for a real opponent while it flicks; nobody in 10 s, and the computer
    // plays instead.
    if (OnlineRoomLink* room = Room()) room->StartQuickGame();
}

void GameUIController::MultiplayerMatchSetup() {
    multiplayerOpponentCharIdArrived = false;
    searchWasFriend = friendMatch;
    // The search takes the whole screen: nothing of the hub or the match shows through it.
    DisableUIElements(practiceLetsMatchUIElements);
    DisableUIElements(practiceUIElements);
    DisableUIElements(gameplayUIElements);
    if (multiplayerMenuBG) multiplayerMenuBG->SetActive(true);
    platform::SettingsStore* s = GetEngine().Settings();
    std::string name = multiplayerUserNameInputField && !multiplayerUserNameInputField->text.empty()
                           ? multiplayerUserNameInputField->text
                       : s ? s->GetString(Config::PP_Username)
                           : std::string();
    SetTexts(userNamePlayerTexts, name);
    SetTexts(userNameOppTexts, {});
    if (multiplauerUIAvatarP) multiplauerUIAvatarP->ShowLook(GlobalVariables::playerCharacterInd);
    if (searchRoutine_) StopRoutine(searchRoutine_);
    searchRoutine_ = StartRoutine(MultiplayerOpponetCharSeletion());
    DisableUIElements(multiplayerMenuUIElements);
    StartRoutine(ShowUIElements(multiplayerMenuUIElements, 0.f, 0.2f));
    PlaySfx(Sfx::BigWhoosh);
}

void GameUIController::HideSearchExtras() {
    if (multiplayerMotionBlurEffect) multiplayerMotionBlurEffect->SetActive(false);
    if (multiplayerFriendWaitCloseBtn) multiplayerFriendWaitCloseBtn->SetActive(false);
    if (multiplayerMenuBG) multiplayerMenuBG->SetActive(false);
}

void GameUIController::ShowSearchStatus(const std::string& text) {
    if (multiplayerStatusText) multiplayerStatusText->text = text;
}

platform::Routine GameUIController::MultiplayerOpponetCharSeletion() {
    int steps = 0;
    searching_ = true;
    searchGaveUp_ = false;
    // In the online scene the opponent is found already: the flicking waits for its look.
    const bool found = GetScene().Name() == "LevelNetwork";
    const bool friendSearch = found ? searchWasFriend : friendMatch;
    if (multiplauerUIAvatarO) multiplauerUIAvatarO->Object().SetActive(!friendSearch || found);
    if (multiplayerMotionBlurEffect) multiplayerMotionBlurEffect->SetActive(true);
    if (multiplayerFriendWaitCloseBtn) multiplayerFriendWaitCloseBtn->SetActive(false);
    ShowSearchStatus(found          ? "Opponent found!"
                     : friendSearch ? "Waiting for your friend..."
                                    : "Looking for an opponent...");
    const int limit = Config::multiplayerSearchOpponentTime * 5;
    while (!multiplayerOpponentCharIdArrived && !searchGaveUp_) {
        if (friendSearch && !found) {
            co_await Wait(0.4f);
        } else {
            Utilities::ChangeCharacter(false);
            if (multiplauerUIAvatarO) {
                multiplauerUIAvatarO->Object().SetActive(true);
                multiplauerUIAvatarO->ShowLook(GlobalVariables::npcCharacterInd);
            }
            co_await Wait(0.2f);
            if (multiplauerUIAvatarO) multiplauerUIAvatarO->Object().SetActive(false);
            PlaySfx(Sfx::Whoosh);
        }
        if (++steps < limit || found) continue;
        if (friendSearch) {
            // A friend may take a while: the player may give up, the search goes on.
            if (multiplayerFriendWaitCloseBtn) multiplayerFriendWaitCloseBtn->SetActive(true);
        } else {
            // Unless the room has just filled: the online scene is on its way.
            OnlineRoomLink* room = Room();
            if (!room || !room->OpponentFound()) searchGaveUp_ = true;
        }
    }
    if (multiplayerFriendWaitCloseBtn) multiplayerFriendWaitCloseBtn->SetActive(false);
    if (GlobalVariables::playerCharacterInd == GlobalVariables::npcCharacterInd)
        Utilities::ChangeCharacter(false);
    if (multiplayerMotionBlurEffect) multiplayerMotionBlurEffect->SetActive(false);
    if (multiplauerUIAvatarO) {
        multiplauerUIAvatarO->Object().SetActive(true);
        multiplauerUIAvatarO->ShowLook(GlobalVariables::npcCharacterInd);
    }
    searching_ = false;
    if (multiplayerOpponentCharIdArrived) {
        PlaySfx(Sfx::Ready);
        PlaySfx(Sfx::CrowdCheer, 0.2f);
        if (CharacterManagerSC* opp = GlobalVariables::npcManager.Get())
            if (opp->characterTypeController) opp->characterTypeController->SetCharacter(false);
        co_return;
    }
    // Nobody came: the computer takes the place, under the name of an unknown player.
    SetTexts(userNameOppTexts, std::string(kDefaultName));
    ShowSearchStatus("Nobody is online: play the computer!");
    if (OnlineRoomLink* room = Room()) room->CloseConnection();
    co_await Wait(1.f);
    LetsMatchBtn();
}

void GameUIController::MultiplayerFriendWaitCloseBtn() {
    if (multiplayerFriendWaitCloseBtn) multiplayerFriendWaitCloseBtn->SetActive(false);
    if (OnlineRoomLink* room = Room()) room->CloseConnection();
    StopAllRoutines();
    searching_ = false;
    PracticeLetsMatchUI();
}

void GameUIController::MultiplayerClientCharacarterInfoToServer(int charId,
                                                                const std::string& userName,
                                                                NetworkPlayerLink* networkPlayer) {
    GlobalVariables::npcCharacterInd = charId;
    multiplayerOpponentCharIdArrived = true;
    SetTexts(userNameOppTexts, userName);
    platform::SettingsStore* s = GetEngine().Settings();
    if (networkPlayer)
        networkPlayer->RPC_ServerInfo(GlobalVariables::playerCharacterInd,
                                      s ? s->GetString(Config::PP_Username) : std::string());
}

void GameUIController::MultiplayerServerCharacarterInfoToClient(int charId,
                                                                const std::string& userName,
                                                                bool isServer) {
    if (!isServer) {
        GlobalVariables::npcCharacterInd = charId;
        multiplayerOpponentCharIdArrived = true;
        SetTexts(userNameOppTexts, userName);
    }
    StartRoutine(StartMultiplayerMatch());
}

platform::Routine GameUIController::StartMultiplayerMatch() {
    // The count-in over the two seconds both phones wait before the match starts.
    for (const char* count : {"3", "2", "1"}) {
        ShowSearchStatus(count);
        PlaySfx(Sfx::MenuClick);
        co_await Wait(2.f / 3.f);
    }
    ShowSearchStatus("GO!");
    if (OnlineRoomLink* room = Room()) room->StartTheMatch();
    co_await Wait(0.5f);
    GamePlaySetup();
}

void GameUIController::LostConnectionPopup(const std::string& message) {
    if (lostConnectionPopupMessageText) lostConnectionPopupMessageText->text = message;
    if (lostConnectionPopup) lostConnectionPopup->SetActive(true);
}

void GameUIController::CloseLostConnectionPopup() {
    if (lostConnectionPopup) lostConnectionPopup->SetActive(false);
    if (!popupLeaves_) return;
    popupLeaves_ = false;
    LoadPractice();
}

void GameUIController::OnlineRoomEnded(bool opponentLeft, bool midMatch, const std::string& why) {
    platform::DebugLog("online room ended: " + why);
    const bool inMatchScene = GetScene().Name() == "LevelNetwork";
    if (midMatch) {
        if (opponentLeft) {
            LostConnectionPopup("Your opponent left the match.\nYou win by forfeit!");
        } else {
            popupLeaves_ = true;
            LostConnectionPopup("Connection lost.\nThe match cannot go on.");
        }
        return;
    }
    if (inMatchScene && GlobalVariables::gameOver) return;  // the match ended already
    if (inMatchScene) {
        // Between the meeting and the whistle: nothing to finish, only a way back.
        StopAllRoutines();
        searching_ = false;
        popupLeaves_ = true;
        LostConnectionPopup(opponentLeft ? "Your opponent left before the match began."
                                         : "Connection lost before the match began.");
        return;
    }
    // Still on the practice court, searching: a random search plays the computer when its time
    // is up, as if nobody came; a friend's room is given up with the reason.
    if (!searching_ || !friendMatch) return;
    StopAllRoutines();
    searching_ = false;
    LostConnectionPopup(why);
    PracticeLetsMatchUI();
}

void GameUIController::OnFirstFrame() {
    // The online scene takes over the search screen the practice court showed.
    if (GetScene().Name() == "LevelNetwork") {
        friendMatch = searchWasFriend;
        MultiplayerMatchSetup();
    }
}

}  // namespace hr
