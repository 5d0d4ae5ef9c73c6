/*
 * Registers the camera, hoop, particle and sound types so that their fields can be filled from
 * data by name. RegisterPresentationTypes is the way in and finishes with RegisterSoundTypes.
 * Plain fields use Add; those that need a range, a non-empty list or a choice of two forms use
 * Custom decoders, which report bad data through the DecodeContext. The quoted keys are what the
 * data must spell, so changing one breaks the data that uses it.
 */
#include <fmt/format.h>

#include "platform/assets/DataAssets.h"
#include "platform/assets/Reflect.h"
#include "presentation/CamController.h"
#include "presentation/CamEffectEvetController.h"
#include "presentation/CamShake.h"
#include "presentation/HoopFade.h"
#include "presentation/MakeNoise.h"
#include "presentation/ParticlePrefabs.h"
#include "presentation/ParticlePrefabsController.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

namespace {

// The sound player, its table entries and the pool sources' tags.
void RegisterSoundTypes() {
    using platform::DecodeContext;
    using platform::Json;
    // Builds a decoder for one float member of AudioClips. The member pointer and both bounds are
    // captured by value, because the decoder is used after this function's arguments are gone.
    auto inRange = [](float AudioClips::*field, float lo, float hi) {
        return [=](AudioClips& a, const Json& j, DecodeContext& c) {
            platform::Decode(j, a.*field, c);
            // Written as a negated "inside" test so that NaN fails too, since every comparison
            // with it is false. The bounds themselves pass: a volume of 1 is accepted, while 1.2
            // reports "expected 0 to 1, got 1.2".
            if (!(a.*field >= lo && a.*field <= hi))
                c.Fail(fmt::format("expected {:g} to {:g}, got {:g}", lo, hi, a.*field));
        };
    };
    platform::RegisterStruct<AudioClips>(
        FieldList<AudioClips>()
            .Add("name", &AudioClips::name)
            .Add("id", &AudioClips::id)
            .Custom("volume", inRange(&AudioClips::volume, 0.f, 1.f))
            .Custom("pitch", inRange(&AudioClips::pitch, 0.f, 3.f))
            .Add("loop", &AudioClips::loop)
            .Add("lastPlayed", &AudioClips::lastPlayed)
            .Custom("clip", [](AudioClips& a, const Json& j, DecodeContext& c) {
                platform::Decode(j, a.clip, c);
                // MakeNoise::PlayNow skips an entry without clips, so an empty list would just be
                // silence in play; here it is reported while the data is read.
                if (a.clip.empty()) c.Fail("expected at least one clip");
            }));
    platform::DataAssets::Register<SoundTable>(
        "SoundTable", FieldList<SoundTable>().Add("AudioList", &SoundTable::AudioList));
    // The table is written out in place, or named as a data asset that every scene shares.
    auto readTable = [](MakeNoise& m, const Json& j, DecodeContext& c) {
        // Whatever is not a string is decoded as the list itself, so a wrong type is left to that
        // decoder.
        if (!j.is_string()) return platform::Decode(j, m.AudioList, c);
        std::string name = j.get<std::string>();
        try {
            // Assigning the vector copies the entries. PlayNow writes lastPlayed into its own
            // list, so one player's draws do not touch the shared asset.
            m.AudioList = platform::DataAssets::Get<SoundTable>(name)->AudioList;
        } catch (const platform::AssetError& e) {
            // An AssetError becomes a decode failure that names the table; other exceptions pass
            // through.
            c.Fail("cannot load the sound table \"" + name + "\": " + e.what());
        }
    };
    auto& reg = ComponentRegistry::Global();
    // The pool lists are left out because MakeNoise::OnCreate clears and builds them itself.
    reg.Register<MakeNoise>("MakeNoise", FieldList<MakeNoise>()
                                             .Add("sountMult", &MakeNoise::sountMult)
                                             .Custom("AudioList", readTable));
    reg.Register<AudioTag>("AudioTag", FieldList<AudioTag>().Add("_id", &AudioTag::_id));
}

}  // namespace

void RegisterPresentationTypes() {
    auto& reg = ComponentRegistry::Global();
    using C = CamController;
    // Keys repeat the members' spelling, odd ones such as globaOffset and cammEffectAnimator
    // included, and the data has to match them letter for letter.
    reg.Register<C>("CamController",
                    FieldList<C>()
                        .Add("switchCamHolder", &C::switchCamHolder)
                        .Add("lookYOffset", &C::lookYOffset)
                        .Add("xFollowMult", &C::xFollowMult)
                        .Add("globaOffset", &C::globaOffset)
                        .Add("damp", &C::damp)
                        .Add("santraCamdamp", &C::santraCamdamp)
                        .Add("limitX", &C::limitX)
                        .Add("limitZ", &C::limitZ)
                        .Add("cammEffectAnimator", &C::cammEffectAnimator)
                        .Add("switchCamHolderAnimator", &C::switchCamHolderAnimator)
                        .Add("endMatchMusicRytm", &C::endMatchMusicRytm)
                        .Add("camSwitchTransform", &C::camSwitchTransform)
                        .Add("leftDunkCams", &C::leftDunkCams)
                        .Add("rightDunkCams", &C::rightDunkCams)
                        .Add("santraPlayerCams", &C::santraPlayerCams)
                        .Add("santraNpcCams", &C::santraNpcCams));
    reg.Register<CamShake>("CamShake", FieldList<CamShake>()
                                           .Add("camShakeY", &CamShake::camShakeY)
                                           .Add("camShakeX", &CamShake::camShakeX)
                                           .Add("camShakeZ", &CamShake::camShakeZ)
                                           .Add("multiply", &CamShake::multiply));
    // Only the settings are listed; alpha, faded and hidingNow are working state that OnAfterFrame
    // updates.
    reg.Register<HoopFade>("HoopFade", FieldList<HoopFade>()
                                           .Add("backboard", &HoopFade::backboard)
                                           .Add("stanchion", &HoopFade::stanchion)
                                           .Add("fadedAlpha", &HoopFade::fadedAlpha)
                                           .Add("fadeSpeed", &HoopFade::fadeSpeed)
                                           .Add("margin", &HoopFade::margin)
                                           .Add("showDelay", &HoopFade::showDelay));
    reg.Register<CamEffectEvetController>(
        "CamEffectEvetController", FieldList<CamEffectEvetController>().Add(
                                       "camController", &CamEffectEvetController::camController));
    // The particle reference has no key because ParticlePrefabs::Make sets it to the instance it
    // creates from prefabFile.
    platform::RegisterStruct<ParticlePrefab>(FieldList<ParticlePrefab>()
                                                 .Add("effectName", &ParticlePrefab::effectName)
                                                 .Add("prefabFile", &ParticlePrefab::prefabFile));
    reg.Register<ParticlePrefabs>(
        "ParticlePrefabs",
        FieldList<ParticlePrefabs>().Add("particlePrefabs", &ParticlePrefabs::particlePrefabs));
    // It has no fields to read, so the name alone is enough.
    reg.Register<ParticlePrefabsController>("ParticlePrefabsController");
    RegisterSoundTypes();
}

}  // namespace hr
