#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hr {

// One entry of the sound table: how the sound of one id plays, and its clips.
struct AudioClips {
    std::string name;  // a label for designers
    int id = 0;
    float volume = 1.f;
    float pitch = 1.f;  // below 0.1 means 1
    bool loop = false;
    int lastPlayed = 0;
    std::vector<std::shared_ptr<const platform::AudioClip>> clip;
};

}  // namespace hr
