#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace hr::platform {

class AudioDevice;

// Plays one clip at a time through the engine's audio device. Playback keeps its own clock on the
// engine's real time, so IsPlaying tells the same story with a sound card, the null device or no
// device at all, and a run on simulated time stays repeatable.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;  // from the template or scene, by name
    float volume = 1.f;                     // 0..1
    float pitch = 1.f;                      // playback rate; also shortens the clip
    bool loop = false;
    bool playOnAwake = false;  // plays whenever its object becomes active

    AudioSource() = default;
    // A copy takes the settings, never the playback.
    AudioSource(const AudioSource& other);

    // From the start of the clip; restarts a playing clip. Nothing without a clip or while the
    // object is inactive.
    void Play();
    void Stop();
    // Until the clip has played to its end (never ends while looping).
    bool IsPlaying() const;
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> c);
    // Seconds into the clip, at pitch 1.
    double PlaybackPosition() const;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;

    // What the mixer was last told, and the clock of the clip it plays.
    std::shared_ptr<const AudioClip> playing_;
    double position_ = 0.0;  // seconds into the clip at clockAt_
    double clockAt_ = 0.0;   // engine real time
    float sentVolume_ = 1.f;
    float sentPitch_ = 1.f;
    bool sentLoop_ = false;
    bool running_ = false;
    unsigned voice_ = 0;  // the mixer's source, 0 for none
};

}  // namespace hr::platform
