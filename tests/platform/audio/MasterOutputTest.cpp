#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/TestClips.h"
#include "platform/audio/WaveCapture.h"
#include "platform/core/Engine.h"

namespace hr::platform {
namespace {

// -1 dBFS in the capture's 16-bit samples.
const int kCeiling = static_cast<int>(std::lround(0.891251 * 32767));

// Plays the clips together from sources of their own, and gives what the device was sent.
AudioClip Capture(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
    auto& capture = test::WaveCapture::Get();
    {
        Engine engine;
        auto& device = engine.Service<AudioDevice>();
        EXPECT_TRUE(device.HasOutput());
        for (size_t i = 0; i < clips.size(); ++i) {
            auto& o = engine.GetScene().CreateObject("Speaker " + std::to_string(i));
            auto& source = o.AddComponent<AudioSource>();
            source.clip = clips[i];
            source.Play();
        }
        engine.Tick(0.1f);
        // The writer mixes in real time.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (device.MixerVoicesPlaying() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }  // closing the device finishes the file
    return capture.Read();
}

TEST(MasterOutput, APileUpOfLoudSoundsStaysUnderTheCeilingAndOneSoundIsLeftAlone) {
    struct Case {
        int sources;  // tones at half full scale, a few hertz apart
        int least, most;
    } cases[] = {
        {1, 15800, 16200},
        {16, kCeiling * 95 / 100, kCeiling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sources << " sources");
        std::vector<std::shared_ptr<const AudioClip>> clips;
        for (int i = 0; i < c.sources; ++i)
            clips.push_back(test::Tone("Tone", 0.3, 220.0 + 7.0 * i, AudioClip::kMixRate));
        const int peak = test::Peak(Capture(clips));
        EXPECT_GE(peak, c.least);
        EXPECT_LE(peak, c.most);
    }
}

// A rising chirp made by a recipe, played the way the sound table plays it: what the device gets
// has next to nothing above the recipe's band, where a clip resampled without a band limit mirrors
// its tones.
TEST(MasterOutput, AChirpReachesTheDeviceWithNothingAboveItsBand) {
    auto chirp = std::make_shared<AudioClip>(SynthesizeRecipe(
        R"({"length": 0.5, "layers": [{"wave": "saw", "frequency": 2000, "frequencyEnd": 4000,
            "gain": 0.5}]})",
        "Chirp.json"));
    AudioClip written = Capture({chirp});
    ASSERT_EQ(written.sampleRate, 44100);
    size_t start = 0;
    while (start < written.samples.size() && std::abs(written.samples[start]) < 1000) ++start;
    const size_t count = 16384;  // 0.37 s of the 0.5 s chirp
    ASSERT_GE(written.samples.size(), start + count);
    auto power = test::Spectrum(written, start, count);
    const double band = test::BandPower(power, written.sampleRate, 50.0, 11025.0);
    const double above = test::BandPower(power, written.sampleRate, 11600.0, 1e9);
    EXPECT_LT(test::Decibels(above / band), -60.0);
}

}  // namespace
}  // namespace hr::platform
