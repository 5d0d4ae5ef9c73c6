/*
 * Builds a pool of audio sources and gives one to each table entry that matches a requested id. A
 * request enters at PlaySFX and reaches PlayNow at once or through PlayLater's wait. The lists
 * sources and audiotagss run in parallel: a tag holds the id its source plays, and OnFrame sets it
 * to -1 once the source is silent.
 */
#include "presentation/MakeNoise.h"

#include <algorithm>

#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace hr {

void MakeNoise::OnCreate() {
    // Every scene's services bring a player; the one kept from an earlier scene plays on alone.
    for (MakeNoise* other : GetScene().FindAll<MakeNoise>(true))
        if (other != this) {
            // Returning here leaves the pool empty, so PlayNow on this copy would stop at its
            // count check.
            GetScene().Destroy(*this);
            return;
        }
    sources.clear();
    audiotagss.clear();
    for (int i = 0; i < sourceCount; ++i) {
        auto& o = platform::Resources::Instantiate(GetScene(), "AudioSource", &GetTransform());
        o.GetTransform().SetLocalPosition(platform::Vec3(0.f));
        sources.push_back(o.Get<platform::AudioSource>());
        audiotagss.push_back(o.Get<AudioTag>());
    }
}

void MakeNoise::OnActivate() {
    subscriptions.Add(bus().OnPlaySFX, this, &MakeNoise::PlaySFX);
}

void MakeNoise::OnFrame() {
    for (size_t i = 0; i < sources.size() && i < audiotagss.size(); ++i)
        if (sources[i] && audiotagss[i] && !sources[i]->IsPlaying()) audiotagss[i]->_id = -1;
}

void MakeNoise::PlaySFX(int id, float delay) {
    // A zero or negative delay plays within the call itself, with no routine started.
    if (delay > 0.f)
        StartRoutine(PlayLater(id, delay));
    else
        PlayNow(id);
}

platform::Routine MakeNoise::PlayLater(int id, float delay) {
    co_await Wait(delay);
    PlayNow(id);
}

void MakeNoise::PlayNow(int id) {
    const size_t count = std::min(sources.size(), audiotagss.size());
    if (count == 0) return;
    // Entries of one id each get their own source within a request.
    std::vector<size_t> taken;
    for (AudioClips& entry : AudioList) {
        if (entry.id != id || entry.clip.empty()) continue;
        size_t chosen = 0;
        bool found = false;
        // The first source that is idle or already plays this id wins. If source 0 is playing id 3
        // and id 3 is asked for again, source 0 is stopped and restarted even when source 1 is
        // idle.
        for (size_t i = 0; i < count && !found; ++i) {
            platform::AudioSource* s = sources[i];
            AudioTag* tag = audiotagss[i];
            if (!s || !tag || std::find(taken.begin(), taken.end(), i) != taken.end()) continue;
            if (!s->IsPlaying()) {
                tag->_id = id;
                chosen = i;
                found = true;
            } else if (tag->_id == id) {
                s->Stop();
                chosen = i;
                found = true;
            }
        }
        platform::AudioSource* source = sources[chosen];
        if (!source) continue;
        taken.push_back(chosen);

        source->volume = entry.volume;
        source->loop = entry.loop;
        // A table pitch under 0.1 counts as 1, so an entry left at 0 plays at Config::audioPitch.
        source->pitch = (entry.pitch < 0.1f ? 1.f : entry.pitch) * Config::audioPitch;
        size_t pick = 0;
        const int clips = static_cast<int>(entry.clip.size());
        if (clips > 1) {
            int drawn;
            // Redraws until the clip differs from the last one played. With a single clip this
            // could loop forever, hence the check for more than one.
            do drawn = platform::ShowRandom::Range(0, clips);
            while (drawn == entry.lastPlayed);
            entry.lastPlayed = drawn;
            pick = static_cast<size_t>(drawn);
        }
        source->volume *= sountMult;
        source->SetClip(entry.clip[pick]);
        source->Play();
    }
}

}  // namespace hr
