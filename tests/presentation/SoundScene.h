/*
 * Gives sound tests a scene with a noise player in it, and the means to drive and read that
 * player. Construction registers the types and the asset root before it creates objects, and adds
 * an event manager only when none exists yet. Tests then build clip entries, raise play requests
 * on the bus and read the outcome from the player's pool of sources.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventManagerController.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "presentation/MakeNoise.h"

namespace hr::test {

// A sound player on a services object, with the bus when there is none yet.
struct SoundScene {
    explicit SoundScene(platform::Engine& engine) {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        auto& s = engine.GetScene();
        if (!EventManagerController::_instance)
            s.CreateObject("EventManager").AddComponent<EventManagerController>();
        noise = &s.CreateObject("Services").AddComponent<MakeNoise>();
    }

    static AudioClips Entry(int id, std::vector<std::shared_ptr<const platform::AudioClip>> clips,
                            float pitch = 1.f, float volume = 1.f, bool loop = false) {
        AudioClips e;
        e.name = "sound " + std::to_string(id);
        e.id = id;
        e.volume = volume;
        e.pitch = pitch;
        e.loop = loop;
        e.clip = std::move(clips);
        return e;
    }
    static void Request(int id, float delay = 0.f) { bus().OnPlaySFX.Raise(id, delay); }

    // Pool indices of the sources playing id.
    std::vector<int> SourcesOf(int id) const {
        std::vector<int> out;
        // Tag i belongs to source i, so both pools are read in step. A source that is not playing
        // is left out even if its tag still carries the id.
        for (size_t i = 0; i < noise->sources.size(); ++i)
            if (noise->sources[i]->IsPlaying() && noise->audiotagss[i]->_id == id)
                out.push_back(static_cast<int>(i));
        return out;
    }
    int Playing() const {
        int n = 0;
        for (auto* s : noise->sources) n += s->IsPlaying() ? 1 : 0;
        return n;
    }

    MakeNoise* noise = nullptr;
};

}  // namespace hr::test
