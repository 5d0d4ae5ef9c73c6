/*
 * Keeps a playback clock in engine real time and passes starts and stops to the device. Play fixes
 * the clip in playing_, so a later change to the public clip field doesn't disturb the clock of
 * the sound under way.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace hr::platform {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake) {}

void AudioSource::Play() {
    if (!clip || IsDestroyed() || !IsActiveAndEnabled()) return;
    playing_ = clip;
    position_ = 0.0;
    clockAt_ = GetTime().RealTimeExact();
    running_ = true;
    // Start reads playing_, so the fields above must be set first.
    GetEngine().Service<AudioDevice>().Start(*this);
}

void AudioSource::Stop() {
    running_ = false;
    if (auto* device = GetEngine().FindService<AudioDevice>()) device->Halt(*this);
}

double AudioSource::PlaybackPosition() const {
    if (!running_ || !playing_) return 0.0;
    // A position of 1.0 s, read 0.1 s after clockAt_ at pitch 2, gives 1.2 s.
    double pos = position_ + (GetTime().RealTimeExact() - clockAt_) * sentPitch_;
    double length = playing_->Length();
    if (sentLoop_ && length > 0.0) pos = std::fmod(pos, length);
    return pos;
}

bool AudioSource::IsPlaying() const {
    if (!running_ || !playing_) return false;
    if (sentLoop_) return true;
    return PlaybackPosition() < playing_->Length();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
    if (c == clip) return;
    if (running_) Stop();
    clip = std::move(c);
}

void AudioSource::OnActivate() {
    if (playOnAwake) Play();
}

void AudioSource::OnDeactivate() {
    Stop();
}

void AudioSource::OnDestroy() {
    running_ = false;
    // Unlike Stop, this also drops the device's pointer to this source from its voiced list.
    if (auto* device = GetEngine().FindService<AudioDevice>()) device->Release(*this);
    playing_.reset();
}

}  // namespace hr::platform
