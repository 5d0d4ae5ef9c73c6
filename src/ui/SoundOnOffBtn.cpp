/*
 * Switches the whole game's sound by setting the master volume to 1 or 0, with Setup reading the
 * stored choice, BtnClicked flipping and storing it, and both ending in Apply.
 */
#include "ui/SoundOnOffBtn.h"

#include "foundation/Config.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace hr {

void SoundOnOffBtn::OnCreate() {
    if (auto* b = Object().Get<platform::Button>()) b->handler = [this] { BtnClicked(); };
}

void SoundOnOffBtn::Setup() {
    platform::SettingsStore* s = GetEngine().Settings();
    // Only a stored 1 means on; a missing key or a missing store leaves the sound off.
    _on = s && s->GetInt(Config::PP_Audio, 0) == 1;
    Apply();
}

void SoundOnOffBtn::BtnClicked() {
    _on = !_on;
    if (platform::SettingsStore* s = GetEngine().Settings())
        s->SetInt(Config::PP_Audio, _on ? 1 : 0);
    Apply();
}

void SoundOnOffBtn::Apply() {
    if (onOffIcons.size() > 0 && onOffIcons[0]) onOffIcons[0]->SetActive(_on);
    if (onOffIcons.size() > 1 && onOffIcons[1]) onOffIcons[1]->SetActive(!_on);
    GetEngine().Service<platform::AudioDevice>().SetMasterVolume(_on ? 1.f : 0.f);
}

}  // namespace hr
