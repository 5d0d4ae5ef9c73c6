/*
 * One state drives the icons and the crowd: Setup reads it from the settings, BtnClicked flips and
 * stores it, and both end in Apply, which makes what is shown match.
 */
#include "ui/AudienceOnOffBtn.h"

#include "foundation/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "presentation/crowd/Audiences.h"

namespace hr {

void AudienceOnOffBtn::OnCreate() {
    if (auto* b = Object().Get<platform::Button>()) b->handler = [this] { BtnClicked(); };
}

void AudienceOnOffBtn::Setup() {
    Object().SetActive(true);
    if (!audiences) audiences = GetScene().Find<Audiences>(true);
    platform::SettingsStore* s = GetEngine().Settings();
    // A key never stored reads as 0, so the crowd stays hidden until the first click; the default
    // of _on does not survive Setup.
    _on = s && s->GetInt(Config::PP_Audience, 0) == 1;
    Apply();
}

void AudienceOnOffBtn::BtnClicked() {
    _on = !_on;
    if (platform::SettingsStore* s = GetEngine().Settings())
        s->SetInt(Config::PP_Audience, _on ? 1 : 0);
    Apply();
}

void AudienceOnOffBtn::Apply() {
    if (onOffIcons.size() > 0 && onOffIcons[0]) onOffIcons[0]->SetActive(_on);
    if (onOffIcons.size() > 1 && onOffIcons[1]) onOffIcons[1]->SetActive(!_on);
    if (Audiences* a = audiences.Get(); a && a->audiencesHolder) a->audiencesHolder->SetActive(_on);
}

}  // namespace hr
