/*
 * Mixes the sources in a loopback device, limits the mix and streams it to the default output.
 * Open starts the device and StartBus the loopback; from then on the Pump thread renders, limits
 * and queues blocks until the destructor sets stop_ and joins it. If the bus cannot start, the
 * sources play straight in the output's own context. The limiter and the stream belong to the pump
 * alone while it runs; only stop_ passes between threads, under lock_.
 */
#include "platform/audio/MasterOutput.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/DebugLog.h"

namespace hr::platform {

namespace {

constexpr int kBlock = 256;  // frames the bus mixes at a time: 5.8 ms at 44.1 kHz
// Where the pump stops adding blocks: 24 of 256 frames are 6144, about 139 ms at 44.1 kHz. The
// starting count follows the device's refresh and is not held to this.
constexpr size_t kMostBlocksAhead = 24;

struct LoopbackCalls {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;

    static const LoopbackCalls& Get() {
        static const LoopbackCalls calls = [] {
            LoopbackCalls c;
            // Both are needed: loopback to render the mix by hand, and a context for each thread
            // so the pump can use the output without changing the process's current context.
            // Otherwise the pointers stay null and Present is false.
            if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE ||
                alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") != ALC_TRUE)
                return c;
            c.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            c.supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            c.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
                alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            c.setThreadContext = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(
                alcGetProcAddress(nullptr, "alcSetThreadContext"));
            return c;
        }();
        return calls;
    }
    bool Present() const { return open && supported && render && setThreadContext; }
};

}  // namespace

std::unique_ptr<MasterOutput> MasterOutput::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        DebugLog("audio: no output device, playing without sound");
        return nullptr;
    }
    // OpenAL's own limiter stays on: it never acts under the bus's ceiling, and without the bus
    // it at least keeps the sum from clipping.
    const ALCint attributes[] = {ALC_FREQUENCY, AudioClip::kMixRate, ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_TRUE, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        DebugLog("audio: the output device would not start, playing without sound");
        return nullptr;
    }
    std::unique_ptr<MasterOutput> out(new MasterOutput);
    out->outDevice_ = device;
    out->outContext_ = context;
    // The requested frequency is only a hint, so the bus runs at the rate the device reports.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &out->rate_);
    if (!out->StartBus()) {
        DebugLog("audio: no loopback mixer, the sounds play without the master limiter");
        // Both members now name one context; the destructor compares them so as to destroy it
        // once.
        out->mixContext_ = context;
    }
    return out;
}

bool MasterOutput::StartBus() {
    const LoopbackCalls& al = LoopbackCalls::Get();
    if (!al.Present() || rate_ <= 0) return false;
    mixDevice_ = al.open(nullptr);
    if (!mixDevice_) return false;
    // Float, so the sum reaches the limiter whole, however far past full scale it goes.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY, rate_,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,     0};
    if (al.supported(mixDevice_, rate_, ALC_MONO_SOFT, ALC_FLOAT_SOFT) == ALC_TRUE)
        mixContext_ = alcCreateContext(mixDevice_, attributes);
    // An unsupported format and a failed context both end here. The device pointer is cleared so
    // the destructor does not close it again.
    if (!mixContext_) {
        alcCloseDevice(mixDevice_);
        mixDevice_ = nullptr;
        return false;
    }
    ALCint refresh = 0;
    alcGetIntegerv(outDevice_, ALC_REFRESH, 1, &refresh);
    // At 44100 Hz and 50 refreshes a second an update is 882 frames, which rounds up to 4 blocks;
    // the 2 spare ones make 6, or 1536 frames.
    const int update = refresh > 0 ? rate_ / refresh : 1024;
    // Enough queued that the device's next update never finds the stream dry while the pump
    // sleeps between two looks.
    bufferCount_ = (update + kBlock - 1) / kBlock + 2;
    limiter_ = std::make_unique<PeakLimiter>(rate_, kCeiling);
    // Started last: the pump reads the rate, the buffer count and the limiter without the lock, so
    // they must be set by now.
    pump_ = std::thread(&MasterOutput::Pump, this);
    return true;
}

void MasterOutput::Pump() {
    const LoopbackCalls& al = LoopbackCalls::Get();
    al.setThreadContext(outContext_);
    alGetError();
    ALuint stream = 0;
    alGenSources(1, &stream);
    std::vector<ALuint> buffers(static_cast<size_t>(bufferCount_));
    if (alGetError() == AL_NO_ERROR) alGenBuffers(bufferCount_, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        DebugLog("audio: the output device took no stream, playing without sound");
        if (stream) alDeleteSources(1, &stream);
        al.setThreadContext(nullptr);
        return;
    }
    // With no distance model and the stream sitting on the listener, the finished mix is neither
    // attenuated nor panned. This touches the output's context only, not the one the sources play
    // in.
    alDistanceModel(AL_NONE);
    alSourcei(stream, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(stream, AL_POSITION, 0.f, 0.f, 0.f);
    const bool floats = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    std::vector<float> mix(kBlock);
    std::vector<int16_t> pcm(kBlock);
    // The loopback's time moves only as it is rendered, so each call carries the sources on by one
    // block. The limiter keeps its state from block to block, so blocks must be made in playing
    // order. OpenAL copies the samples, which lets every buffer share the same scratch vectors.
    auto fill = [&](ALuint buffer) {
        al.render(mixDevice_, mix.data(), kBlock);
        limiter_->Process(mix.data(), kBlock);
        if (floats) {
            alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, mix.data(),
                         static_cast<ALsizei>(mix.size() * sizeof(float)), rate_);
        } else {
            // The limiter has clamped each sample to the ceiling, so the largest value is 29204
            // and the cast cannot overflow.
            for (size_t i = 0; i < mix.size(); ++i)
                pcm[i] = static_cast<int16_t>(std::lround(mix[i] * 32767.f));
            alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate_);
        }
        alSourceQueueBuffers(stream, 1, &buffer);
    };
    for (ALuint b : buffers) fill(b);
    alSourcePlay(stream);
    // Half a block's time, about 2.9 ms at 44.1 kHz.
    const auto nap = std::chrono::microseconds(1'000'000LL * kBlock / (2 * rate_));
    std::unique_lock hold(lock_);
    while (!stop_) {
        // Mixing runs without the lock, so a closing thread can set stop_ without waiting for a
        // block.
        hold.unlock();
        ALint played = 0;
        alGetSourcei(stream, AL_BUFFERS_PROCESSED, &played);
        // Only buffers the device has finished may be unqueued. The oldest comes off first and
        // goes back at the end with new sound.
        for (; played > 0; --played) {
            ALuint b = 0;
            alSourceUnqueueBuffers(stream, 1, &b);
            fill(b);
        }
        ALint state = 0;
        alGetSourcei(stream, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            // It ran dry while the pump was held up: from now on it keeps a block more ahead.
            ALuint more = 0;
            if (buffers.size() < kMostBlocksAhead) alGenBuffers(1, &more);
            if (more && alGetError() == AL_NO_ERROR) {
                buffers.push_back(more);
                fill(more);
            }
            // Needed even when no buffer was added: a source that has run out stays stopped until
            // it is played again.
            alSourcePlay(stream);
        }
        hold.lock();
        // The predicate is checked under the lock before sleeping, so a stop set during the mixing
        // is not missed.
        wake_.wait_for(hold, nap, [this] { return stop_; });
    }
    hold.unlock();
    // What is queued is already mixed: it plays out, so a closing device keeps a sound's end.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(
                           100 + 1000LL * static_cast<int64_t>(buffers.size()) * kBlock / rate_);
    // The deadline covers a device that never reports the end: 6 blocks at 44.1 kHz allow 134 ms,
    // the queue's 34 and 100 to spare.
    for (ALint state = AL_PLAYING;
         state == AL_PLAYING && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(nap);
        alGetSourcei(stream, AL_SOURCE_STATE, &state);
    }
    alSourceStop(stream);
    // Detaches the queue first, since OpenAL refuses to delete a buffer still attached to a
    // source.
    alSourcei(stream, AL_BUFFER, 0);
    alDeleteSources(1, &stream);
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    al.setThreadContext(nullptr);
}

MasterOutput::~MasterOutput() {
    if (pump_.joinable()) {
        {
            std::lock_guard guard(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        // The pump uses both devices and its own current context, so nothing below may be torn
        // down before it has ended. Without a bus there is no thread to join.
        pump_.join();
    }
    ALCcontext* current = alcGetCurrentContext();
    // A context should not be current when it is destroyed; one that belongs to somebody else is
    // left alone.
    if (current && (current == mixContext_ || current == outContext_))
        alcMakeContextCurrent(nullptr);
    // Each context goes before the device it was made on.
    if (mixContext_ && mixContext_ != outContext_) alcDestroyContext(mixContext_);
    if (mixDevice_) alcCloseDevice(mixDevice_);
    if (outContext_) alcDestroyContext(outContext_);
    if (outDevice_) alcCloseDevice(outDevice_);
}

}  // namespace hr::platform
