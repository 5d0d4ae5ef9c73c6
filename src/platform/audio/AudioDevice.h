#pragma once
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace hr::platform {

class AudioSource;

// The engine's audio output on OpenAL: the system's default device, opened when a sound first
// needs it, behind a master limiter that keeps the sum of every sound under -1 dBFS. Without a
// device (no sound card, or output turned off for a headless run) every call still works and
// simply makes no sound; sources keep time all the same.
class AudioDevice : public EngineSystem {
public:
    explicit AudioDevice(Engine& engine);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int Order() const override { return 50; }
    // After every frame's work: playing sources' clocks advance, and changed volume, pitch and
    // loop flags reach the mixer.
    void Render(Engine&) override;

    // Opens the device on first ask; false when there is none.
    bool HasOutput();
    // No device from now on (a headless run); sources go on keeping time.
    void DisableOutput();

    float MasterVolume() const { return master_; }
    // 0..1, for every source; kept while there is no device.
    void SetMasterVolume(float volume);

    // What the mixer itself holds for a source, for tests with the null and wave back ends.
    struct MixerView {
        bool hasVoice = false;
        bool playing = false;  // by the mixer's own clock
        float gain = 0.f;
        float pitch = 0.f;
        bool looping = false;
    };
    MixerView Mixer(const AudioSource& source);
    // Sources the mixer is still playing by its own clock.
    int MixerVoicesPlaying();
    int RunningSources() const;

private:
    friend class AudioSource;
    void Start(AudioSource& s);
    void Halt(AudioSource& s);
    void Release(AudioSource& s);
    void Advance(AudioSource& s, double now);
    void Push(AudioSource& s);

    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    float master_ = 1.f;
};

}  // namespace hr::platform
