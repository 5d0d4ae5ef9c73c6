#pragma once
#include <AL/alc.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/PeakLimiter.h"

namespace hr::platform {

// The system's default output device behind a master bus of the engine's own. OpenAL mixes the
// sources into a loopback device at the output's rate; a thread takes that mix through a peak
// limiter and streams it to the device, so however many sounds pile up the output stays under
// the ceiling (OpenAL's own limiter holds full scale, not a ceiling below it). The bus is mono,
// as every sound is: OpenAL spreads it over the device's channels at no more than its level (0.6
// a channel in stereo), and this version cannot tell which channels the device has. Private to
// the audio library: the sources' calls go to Mixer().
class MasterOutput {
public:
    static constexpr float kCeiling = 0.891251f;  // -1 dBFS

    // Nullptr when there is no device or it will not start.
    static std::unique_ptr<MasterOutput> Open();
    ~MasterOutput();
    MasterOutput(const MasterOutput&) = delete;
    MasterOutput& operator=(const MasterOutput&) = delete;

    // The context the sources play in; without the loopback extension, the device's own.
    ALCcontext* Mixer() const { return mixContext_; }
    int Rate() const { return rate_; }

private:
    MasterOutput() = default;
    bool StartBus();
    void Pump();

    ALCdevice* outDevice_ = nullptr;
    ALCcontext* outContext_ = nullptr;
    ALCdevice* mixDevice_ = nullptr;  // the loopback, when there is a bus
    ALCcontext* mixContext_ = nullptr;
    int rate_ = 0;
    int bufferCount_ = 0;
    std::unique_ptr<PeakLimiter> limiter_;
    std::thread pump_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
};

}  // namespace hr::platform
