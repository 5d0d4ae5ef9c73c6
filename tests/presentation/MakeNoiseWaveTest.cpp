#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/TestClips.h"
#include "platform/audio/WaveCapture.h"
#include "presentation/SoundScene.h"

namespace hr {
namespace {

using test::SoundScene;

// The sound player on OpenAL's wave writer: what it plays ends up in the capture file.
class SoundOnTheWire : public ::testing::Test {
protected:
    SoundOnTheWire() : capture(test::WaveCapture::Get()) {
        engine = std::make_unique<platform::Engine>();
        scene = std::make_unique<SoundScene>(*engine);
        scene->noise->AudioList = {SoundScene::Entry(7, {test::Tone("Whistle", 0.2, 880)})};
    }
    platform::AudioDevice& Device() { return engine->Service<platform::AudioDevice>(); }
    // The writer mixes in real time: wait for it, then close the device to finish the file.
    platform::AudioClip Finish(std::function<bool()> done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        scene.reset();
        engine.reset();
        return capture.Read();
    }

    test::WaveCapture& capture;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<SoundScene> scene;
};

TEST_F(SoundOnTheWire, ARequestedIdIsHeard) {
    SoundScene::Request(7);
    ASSERT_TRUE(Device().HasOutput());
    engine->Tick(0.1f);
    auto written = Finish([&] { return Device().MixerVoicesPlaying() == 0; });
    EXPECT_GE(written.samples.size(), 7056u);  // 0.2 s played at pitch 1.25
    EXPECT_GT(test::Peak(written), 4000);
}

TEST_F(SoundOnTheWire, AnUnknownIdIsNot) {
    ASSERT_TRUE(Device().HasOutput());
    SoundScene::Request(8);
    engine->Tick(0.1f);
    // Long enough for the whistle to have been written, had it played.
    auto written = Finish([&] {
        std::error_code ec;
        return std::filesystem::file_size(capture.File(), ec) > 32000;
    });
    EXPECT_GE(written.samples.size(), 8820u);
    EXPECT_EQ(test::Peak(written), 0);
}

}  // namespace
}  // namespace hr
