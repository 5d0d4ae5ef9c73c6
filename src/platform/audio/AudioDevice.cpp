/*
 * Plays sources through OpenAL while keeping a separate clock for each, so playback positions
 * advance and sounds end on time even with no output device. Start puts a source on the running
 * list and, if it can, gives it a mixer voice; Render then moves the clocks each frame and
 * forwards changed settings. The sent values on a source are the link between the two: they hold
 * what the mixer was last told and what the clock counts with. Both lists hold plain pointers, so
 * a source must be released before it is destroyed.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MasterOutput.h"
#include "platform/core/DebugLog.h"

namespace hr::platform {

namespace {
// The mixer's pitch must stay positive; beyond these a clip is noise or a drone anyway.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.f;

// A volume that is NaN or infinite becomes silence; SourcePitch turns such a pitch into normal
// speed instead, since the clock multiplies by it.
float SourceGain(const AudioSource& s) {
    return std::isfinite(s.volume) ? std::clamp(s.volume, 0.f, 1.f) : 0.f;
}
float SourcePitch(const AudioSource& s) {
    return std::isfinite(s.pitch) ? std::clamp(s.pitch, kMinPitch, kMaxPitch) : 1.f;
}
}  // namespace

struct AudioDevice::Impl {
    std::unique_ptr<MasterOutput> output;
    ALCcontext* context = nullptr;  // the mixer's, where the sources are
    ALint resampler = -1;           // the mixer's best, for clips not at its rate or pitch
    bool tried = false;
    bool disabled = false;
    struct Buffer {
        // Weak, so an uploaded buffer doesn't keep its clip alive.
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<AudioSource*> running;  // clocks that advance each frame
    std::vector<AudioSource*> voiced;   // sources that hold a mixer source

    // Another engine's device may have been made current since.
    bool Current() {
        if (!context) return false;
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
        return true;
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        // Expired entries go before the lookup because the key is a bare address: a new clip could
        // be allocated where a dead one was and would otherwise get the dead one's sound.
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
        if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.name;
        // OpenAL holds an error until it is read, so an old one is cleared here to keep it from
        // being blamed on the calls below.
        alGetError();
        ALuint name = 0;
        alGenBuffers(1, &name);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(name, AL_FORMAT_MONO16, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &name);
            return 0;
        }
        buffers[clip.get()] = {clip, name};
        return name;
    }

    // Order matters: a buffer can't be deleted while a source has it attached, and both need the
    // context that output owns. The running list is left alone, so clocks go on after
    // DisableOutput. A second call does nothing.
    void Close() {
        if (!context) return;
        Current();
        for (AudioSource* s : voiced) {
            ALuint v = s->voice_;
            alSourceStop(v);
            alSourcei(v, AL_BUFFER, 0);
            alDeleteSources(1, &v);
            s->voice_ = 0;
        }
        voiced.clear();
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.name);
        buffers.clear();
        output.reset();
        context = nullptr;
    }
};

AudioDevice::AudioDevice(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() {
    // The sources may outlive the device, so they are marked stopped here, and Close clears their
    // voices.
    for (AudioSource* s : impl_->running) s->running_ = false;
    impl_->Close();
}

bool AudioDevice::HasOutput() {
    Impl& m = *impl_;
    if (m.context) return true;
    if (m.tried || m.disabled) return false;
    // Set before the attempt, so a failed open isn't repeated at every Start.
    m.tried = true;
    auto output = MasterOutput::Open();
    if (!output) return false;
    if (alcMakeContextCurrent(output->Mixer()) == ALC_FALSE) {
        DebugLog("audio: the output device would not start, playing without sound");
        return false;
    }
    m.output = std::move(output);
    m.context = m.output->Mixer();
    alDistanceModel(AL_NONE);  // the game's sounds are heard as they are, wherever they sit
    // SetMasterVolume may have been called before there was a listener; the stored value is
    // applied now.
    alListenerf(AL_GAIN, master_);
    // OpenAL Soft lists its resamplers from the plainest to the best.
    if (alIsExtensionPresent("AL_SOFT_source_resampler") == AL_TRUE)
        m.resampler = alGetInteger(AL_NUM_RESAMPLERS_SOFT) - 1;
    return true;
}

void AudioDevice::DisableOutput() {
    impl_->disabled = true;
    impl_->Close();
}

void AudioDevice::SetMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (impl_->Current()) alListenerf(AL_GAIN, master_);
}

void AudioDevice::Start(AudioSource& s) {
    Impl& m = *impl_;
    if (std::find(m.running.begin(), m.running.end(), &s) == m.running.end())
        m.running.push_back(&s);
    // Recorded before the early return below, because Advance needs the pitch and loop flag even
    // for a source that gets no voice.
    s.sentVolume_ = SourceGain(s);
    s.sentPitch_ = SourcePitch(s);
    s.sentLoop_ = s.loop;
    if (!s.playing_ || s.playing_->samples.empty() || !HasOutput()) return;
    m.Current();
    // A voice is kept through Halt and later Starts, and given back only by Release or Close.
    if (!s.voice_) {
        alGetError();
        ALuint v = 0;
        alGenSources(1, &v);
        // Out of mixer voices: this source keeps time without sound.
        if (alGetError() != AL_NO_ERROR || v == 0) return;
        alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v, AL_POSITION, 0.f, 0.f, 0.f);
        if (m.resampler >= 0) alSourcei(v, AL_SOURCE_RESAMPLER_SOFT, m.resampler);
        s.voice_ = v;
        m.voiced.push_back(&s);
    }
    ALuint buffer = m.BufferFor(s.playing_);
    // The buffer of a playing source can't be changed, so it is stopped first. If the upload
    // failed, buffer is 0: the source is left empty and only its clock runs.
    alSourceStop(s.voice_);
    alSourcei(s.voice_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(s.voice_, AL_GAIN, s.sentVolume_);
    alSourcef(s.voice_, AL_PITCH, s.sentPitch_);
    alSourcei(s.voice_, AL_LOOPING, s.sentLoop_ ? AL_TRUE : AL_FALSE);
    if (buffer) alSourcePlay(s.voice_);
}

void AudioDevice::Halt(AudioSource& s) {
    std::erase(impl_->running, &s);
    if (s.voice_ && impl_->Current()) alSourceStop(s.voice_);
}

// Halt takes it off the running list and stops the voice before the buffer is detached and the
// voice deleted.
void AudioDevice::Release(AudioSource& s) {
    Halt(s);
    if (!s.voice_) return;
    if (impl_->Current()) {
        ALuint v = s.voice_;
        alSourcei(v, AL_BUFFER, 0);
        alDeleteSources(1, &v);
    }
    std::erase(impl_->voiced, &s);
    s.voice_ = 0;
}

// Position counts seconds of the clip, not of real time: 0.5 s at pitch 2 moves it by 1.0. A
// looping 3 s clip that reaches 3.4 wraps to 0.4. Without a clip the length is 0, so a source that
// doesn't loop ends at once.
void AudioDevice::Advance(AudioSource& s, double now) {
    s.position_ += (now - s.clockAt_) * s.sentPitch_;
    s.clockAt_ = now;
    double length = s.playing_ ? s.playing_->Length() : 0.0;
    if (s.sentLoop_) {
        if (length > 0.0) s.position_ = std::fmod(s.position_, length);
    } else if (s.position_ >= length) {
        // The mixer's own copy may sound a few milliseconds on; it ends by itself.
        s.running_ = false;
    }
}

void AudioDevice::Push(AudioSource& s) {
    float gain = SourceGain(s), pitch = SourcePitch(s);
    bool changed = gain != s.sentVolume_ || pitch != s.sentPitch_ || s.loop != s.sentLoop_;
    if (!changed) return;
    // Updated even without a voice, so the clock follows a new pitch on silent sources too.
    s.sentVolume_ = gain;
    s.sentPitch_ = pitch;
    s.sentLoop_ = s.loop;
    if (!s.voice_ || !impl_->Current()) return;
    alSourcef(s.voice_, AL_GAIN, gain);
    alSourcef(s.voice_, AL_PITCH, pitch);
    alSourcei(s.voice_, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::Render(Engine&) {
    const double now = engine_.GetTime().RealTimeExact();
    std::vector<AudioSource*> list = impl_->running;
    for (AudioSource* s : list) {
        // Advance must come before Push: if the pitch went from 1 to 2 during a 20 ms frame, those
        // 20 ms still count as 20, not 40.
        Advance(*s, now);  // at the settings the time was played with
        if (s->running_) Push(*s);
    }
    // Finished sources leave the list but keep their voice for the next Start.
    std::erase_if(impl_->running, [](AudioSource* s) { return !s->running_; });
}

// Reads the values back from OpenAL rather than from the sent fields; without a voice the view
// keeps its defaults.
AudioDevice::MixerView AudioDevice::Mixer(const AudioSource& s) {
    MixerView out;
    if (!s.voice_ || !impl_->Current()) return out;
    ALint state = 0, looping = 0;
    alGetSourcei(s.voice_, AL_SOURCE_STATE, &state);
    alGetSourcei(s.voice_, AL_LOOPING, &looping);
    alGetSourcef(s.voice_, AL_GAIN, &out.gain);
    alGetSourcef(s.voice_, AL_PITCH, &out.pitch);
    out.hasVoice = true;
    out.playing = state == AL_PLAYING;
    out.looping = looping == AL_TRUE;
    return out;
}

// Can differ from RunningSources, which also counts sources that keep time without a voice.
int AudioDevice::MixerVoicesPlaying() {
    if (!impl_->Current()) return 0;
    int n = 0;
    for (AudioSource* s : impl_->voiced) {
        ALint state = 0;
        alGetSourcei(s->voice_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++n;
    }
    return n;
}

int AudioDevice::RunningSources() const {
    return static_cast<int>(impl_->running.size());
}

}  // namespace hr::platform
