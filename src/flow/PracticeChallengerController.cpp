/*
 * Runs a repeating show as a chain of timed routines. Set hides the picture and the bubble,
 * changes the character and starts Challenge, which waits, reveals the picture, shows a speech,
 * plays the exit and calls Set again for the next round. Activation enters the loop, but only when
 * the tutorial key is already stored. The visible steps each check Shown first, so a hidden object
 * skips them while the waits carry on.
 */
#include "flow/PracticeChallengerController.h"

#include "flow/PracticeMissionController.h"
#include "foundation/Config.h"
#include "foundation/Sfx.h"
#include "foundation/Utilities.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "ui/UIAvatarController.h"

namespace hr {

using C = PracticeChallengerController;

void C::RemapReferences(const platform::CloneMap& map) {
    uIAvatarController = map.Map(uIAvatarController);
    speechBubble = map.Map(speechBubble);
    for (platform::Text*& t : speechTexts) t = map.Map(t);
    animator = map.Map(animator);
}

void C::OnActivate() {
    Set();
}

bool C::Shown() const {
    return Object().IsActiveInHierarchy();
}

void C::Set() {
    platform::SettingsStore* s = GetEngine().Settings();
    // Nothing here watches for the key, so once it is stored the loop still needs a new call to
    // Set, such as the next activation.
    if (!s || !s->HasKey(Config::PP_tutorialDone)) return;
    if (uIAvatarController) uIAvatarController->Object().SetActive(false);
    // Done while the picture is hidden: it takes the opponent's look when shown, so the change
    // must come before Challenge activates it again.
    Utilities::ChangeCharacter(false);
    if (speechBubble) speechBubble->SetActive(false);
    StartRoutine(Challenge());
}

platform::Routine C::Challenge() {
    using platform::Random;
    co_await Wait(
        Random::Range(Config::challengerAppaerDuration.x, Config::challengerAppaerDuration.y));
    if (Shown()) {
        if (uIAvatarController) uIAvatarController->Object().SetActive(true);
        PlaySfx(Sfx::Challenger);
    }
    co_await Wait(0.5f);
    if (Shown()) {
        for (platform::Text* t : speechTexts) t->Object().SetActive(false);
        // The empty check matters because DrawAllButLast returns 0 for an empty list, and that
        // index would not exist.
        if (challengerTextsObj && !challengerTextsObj->textObjs.empty()) {
            const auto& speeches = challengerTextsObj->textObjs;
            const TextsObj& speech =
                speeches[static_cast<size_t>(DrawAllButLast(static_cast<int>(speeches.size())))];
            // Stops at the shorter list. One line with two labels leaves the second label hidden
            // by the loop above.
            for (size_t j = 0; j < speech.texts.size() && j < speechTexts.size(); ++j) {
                speechTexts[j]->text = speech.texts[j];
                speechTexts[j]->Object().SetActive(true);
            }
        }
        if (speechBubble) speechBubble->SetActive(true);
    }
    co_await Wait(
        Random::Range(Config::challengerDisspaerDuration.x, Config::challengerDisspaerDuration.y));
    if (Shown()) {
        PlaySfx(Sfx::Whoosh);
        if (animator) animator->SetTrigger(Config::animatorOut);
        if (speechBubble) speechBubble->SetActive(false);
    }
    co_await Wait(0.5f);
    // The last step of this routine, so the rounds follow one another instead of piling up. The
    // half second before it leaves the exit animation time before Set hides the picture.
    Set();
}

}  // namespace hr
