#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "presentation/AudioClips.h"
#include "presentation/AudioTag.h"

namespace hr {

// Plays the game's sound effects by id on a fixed pool of sources, following the sound table.
class MakeNoise : public platform::Component {
public:
    std::vector<platform::AudioSource*> sources;
    std::vector<AudioTag*> audiotagss;
    static constexpr int sourceCount = 18;
    float sountMult = 1.f;              // from the scene
    std::vector<AudioClips> AudioList;  // from the scene, or the data asset it names

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

    void PlaySFX(int id, float delay);

private:
    void PlayNow(int id);
    platform::Routine PlayLater(int id, float delay);
};

// The sound table as a data asset, so every scene's player shares one.
struct SoundTable {
    std::vector<AudioClips> AudioList;
};

}  // namespace hr
