/*
 * Hides the playoffs button on each activation and shows it again, with a sound, only if the saved
 * progress, the number of looks and a random draw all allow it; any early return leaves it hidden.
 */
#include "flow/PlayoffChallenger.h"

#include "flow/PlayoffsScriptable.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"

namespace hr {

void PlayoffChallenger::OnActivate() {
    if (playoffsBtn) playoffsBtn->SetActive(false);
    platform::SettingsStore* s = GetEngine().Settings();
    if (!s || !s->HasKey(Config::PP_tutorialDone)) return;
    if (s->GetInt(Config::PP_MatchPlayed, 0) < Config::playoffsChallengeMinMacthcount) return;
    // Three opponents other than the player are drawn: with fewer looks there is no bracket.
    if (GlobalVariables::characterTypeCount < kPlayoffsLooks) return;
    // Only a draw of 0 passes, so raising the count makes the invitation rarer.
    if (platform::Random::Range(0, Config::playoffsChallengeRandomAppaerCount) != 0) return;
    if (playoffsBtn) playoffsBtn->SetActive(true);
    PlaySfx(Sfx::PlayoffsInvite);
}

}  // namespace hr
