/*
 * Plays a tone through a whole engine and reads back the file the audio device wrote. The order
 * matters: the capture is set up before the engine opens a device, the mixer is waited for while
 * the engine lives, and the file is read only after the engine's scope has closed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/TestClips.h"
#include "platform/audio/WaveCapture.h"
#include "platform/core/Engine.h"

namespace hr::platform {
namespace {

// The wave writer mixes in real time: wait until the mixer has played everything it was given.
void AwaitMixer(AudioDevice& device) {
    // The deadline ends the wait if a voice never finishes, so the checks fail instead of the test
    // hanging.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.MixerVoicesPlaying() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(WaveOutput, APlayedClipReachesTheFile) {
    auto& capture = test::WaveCapture::Get();
    {
        Engine engine;
        auto& source = engine.GetScene().CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = test::Tone("Beep", 0.2);
        source.volume = 0.8f;
        source.Play();
        ASSERT_TRUE(engine.Service<AudioDevice>().HasOutput());
        engine.Tick(0.1f);
        AwaitMixer(engine.Service<AudioDevice>());
    }  // closing the device finishes the file
    AudioClip written = capture.Read();
    EXPECT_EQ(written.sampleRate, 44100);
    // The tone's 0.2 s at the output rate of 44100 Hz, though it was made at 22050 with 4410
    // samples.
    EXPECT_GE(written.samples.size(), 8820u);
    // The tone peaks at 16000, or 12800 at volume 0.8, which leaves room for the output to lower
    // it somewhat.
    EXPECT_GT(test::Peak(written), 8000);
}

TEST(WaveOutput, MasterVolumeZeroWritesSilence) {
    auto& capture = test::WaveCapture::Get();
    {
        Engine engine;
        engine.Service<AudioDevice>().SetMasterVolume(0.f);
        auto& source = engine.GetScene().CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = test::Tone("Beep", 0.2);
        source.Play();
        ASSERT_TRUE(engine.Service<AudioDevice>().HasOutput());
        AwaitMixer(engine.Service<AudioDevice>());
    }
    AudioClip written = capture.Read();
    // An empty file would have a peak of 0 too, so the length shows that the tone's time was
    // really written.
    EXPECT_GE(written.samples.size(), 8820u);
    EXPECT_EQ(test::Peak(written), 0);
}

}  // namespace
}  // namespace hr::platform
