/*
 * Decides whether online play is offered, prepares the screen shown while a match is being set up,
 * and opens and closes the lost connection popup. MultiplayerMatchSetup resets the opponent's
 * state before it brings the menu in.
 */
#include "foundation/Config.h"
#include "foundation/Sfx.h"
#include "platform/net/ServerProbe.h"
#include "platform/storage/SettingsStore.h"
#include "ui/GameUIController.h"

// The screens that lead into an online match, as far as the room handling drives them.

namespace hr {

bool GameUIController::MultiplayerOpen() const {
    platform::SettingsStore* s = GetEngine().Settings();
    // Only the key's presence counts, so a stored 0 opens multiplayer too. Without a settings
    // store the probe alone decides.
    return (s && s->HasKey(Config::PP_MultiplayerOpen)) || platform::net::ServerProbe::Answered();
}

void GameUIController::MultiplayerMatchSetup() {
    multiplayerOpponentCharIdArrived = false;
    DisableUIElements(practiceLetsMatchUIElements);
    std::string name =
        multiplayerUserNameInputField ? multiplayerUserNameInputField->text : std::string();
    for (platform::Text* t : userNamePlayerTexts) t->text = name;
    // The opponent's labels start empty, so a name from an earlier match does not linger.
    for (platform::Text* t : userNameOppTexts) t->text.clear();
    DisableUIElements(multiplayerMenuUIElements);
    StartRoutine(ShowUIElements(multiplayerMenuUIElements, 0.f, 0.2f));
    PlaySfx(Sfx::BigWhoosh);
}

void GameUIController::LostConnectionPopup(const std::string& message) {
    if (lostConnectionPopupMessageText) lostConnectionPopupMessageText->text = message;
    if (lostConnectionPopup) lostConnectionPopup->SetActive(true);
}

void GameUIController::CloseLostConnectionPopup() {
    if (lostConnectionPopup) lostConnectionPopup->SetActive(false);
}

}  // namespace hr
