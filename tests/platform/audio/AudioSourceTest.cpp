/*
 * Plays short generated tones through an engine whose clock the tests step by hand, and compares
 * what the source reports with what the device's mixer reports. The fixture owns the engine, one
 * object and its source; tests set the source's public fields, call Play or Stop, and advance time
 * with Frames. Playback length is therefore counted in whole ticks of 0.1 s and not in real time.
 * The last test goes through a sounds folder and a template instead, and needs types registered
 * and the asset root set first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/PlatformTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/TestClips.h"
#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace hr::platform {
namespace {

// One source on OpenAL's null device (the test runs with ALSOFT_DRIVERS=null), frames of 0.1 s.
class Source : public ::testing::Test {
protected:
    Source() : object(engine.GetScene().CreateObject("Speaker")) {
        source = &object.AddComponent<AudioSource>();
        source->clip = test::Tone("Quarter", 0.25, 440, 20000);  // exactly 5000 samples
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.1f);
    }
    AudioDevice& Device() { return engine.Service<AudioDevice>(); }

    // Declared before the object reference because members are built in this order, and the
    // constructor asks the engine for its scene.
    Engine engine;
    SceneObject& object;
    AudioSource* source = nullptr;
};

// The expected count is the clip's length over its pitch, rounded up to whole frames: 0.25 s takes
// 3, 0.25 / 2 = 0.125 s takes 2, and 0.25 / 0.6 = 0.417 s takes 5.
TEST_F(Source, PlaysForTheClipsLengthAtItsPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // of 0.1 s, for a clip of 0.25 s
    } cases[] = {{1.f, 3}, {2.f, 2}, {0.6f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source->pitch = c.pitch;
        source->Play();
        int frames = 0;
        // The cap of 20 turns a source that never ends into a failed count instead of a hang.
        while (source->IsPlaying() && frames < 20) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesPlaying);
    }
    EXPECT_TRUE(Device().HasOutput());
    EXPECT_EQ(Device().RunningSources(), 0);
}

TEST_F(Source, StopEndsAtOnceAndPlayRestarts) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Device().Mixer(*source).playing);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(Device().Mixer(*source).playing);

    source->Play();
    Frames(2);
    source->Play();  // from the start again: 0.2 s more still inside the clip
    EXPECT_NEAR(source->PlaybackPosition(), 0.0, 1e-9);
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

// Thirty frames are 3 s, twelve rounds of the clip. Clearing the flag lets the current round
// finish, which needs at most about three more frames.
TEST_F(Source, ALoopPlaysUntilItIsTurnedOff) {
    source->loop = true;
    source->Play();
    Frames(30);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Device().Mixer(*source).looping);
    source->loop = false;
    int frames = 0;
    while (source->IsPlaying() && frames < 20) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 4);  // the round under way ends, no more
    EXPECT_FALSE(Device().Mixer(*source).looping);
}

// Fields are plain data, so the mixer's values are read after a tick. Looping keeps the source
// alive: at pitch 1.5 the clip lasts 0.167 s, less than the two frames run here.
TEST_F(Source, ChangesReachAPlayingSource) {
    source->loop = true;
    source->Play();
    source->volume = 0.3f;
    source->pitch = 1.5f;
    Frames(1);
    auto mixer = Device().Mixer(*source);
    EXPECT_FLOAT_EQ(mixer.gain, 0.3f);
    EXPECT_FLOAT_EQ(mixer.pitch, 1.5f);
    source->volume = 7.f;  // out of range: the mixer gets what it can play
    source->pitch = -1.f;
    Frames(1);
    mixer = Device().Mixer(*source);
    EXPECT_FLOAT_EQ(mixer.gain, 1.f);
    EXPECT_GT(mixer.pitch, 0.f);
}

// playOnAwake is set after the component was added, so the start seen here comes from switching
// the object back on.
TEST_F(Source, FollowsItsObjectsActivation) {
    source->playOnAwake = true;
    object.SetActive(false);
    source->Play();  // an inactive source stays quiet
    EXPECT_FALSE(source->IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(Device().Mixer(*source).playing);

    // Switched on again so that the source is playing when its object is destroyed; the tick after
    // that must leave no voice behind.
    object.SetActive(true);
    engine.GetScene().Destroy(object);
    Frames(1);
    EXPECT_EQ(Device().RunningSources(), 0);
    EXPECT_EQ(Device().MixerVoicesPlaying(), 0);
}

TEST_F(Source, ANewClipStopsTheOldOne) {
    source->Play();
    source->SetClip(test::Tone("Other", 1.0));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // 0.5 s is past the old clip's 0.25 s but inside the new one's 1 s, so still playing proves
    // that the new clip is in use.
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
}

// With output off there is no voice to ask, yet the clip still ends on the third frame, as it does
// with a device, and the master volume is still kept.
TEST_F(Source, WithoutADeviceEverythingStillKeepsTime) {
    Device().DisableOutput();
    Device().SetMasterVolume(0.5f);
    source->volume = 0.5f;
    source->Play();
    EXPECT_FALSE(Device().Mixer(*source).hasVoice);
    EXPECT_FALSE(Device().HasOutput());
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(Device().MasterVolume(), 0.5f);
}

TEST_F(Source, MasterVolumeStaysBetweenZeroAndOne) {
    struct Case {
        float asked, kept;
    } cases[] = {{0.25f, 0.25f}, {3.f, 1.f}, {-1.f, 0.f}, {1.f, 1.f}};
    for (const Case& c : cases) {
        Device().SetMasterVolume(c.asked);
        EXPECT_FLOAT_EQ(Device().MasterVolume(), c.kept) << c.asked;
    }
}

// Comparing the clip pointers shows that both sources share one clip and its samples are not
// duplicated.
TEST_F(Source, CopiesTakeTheSettingsNotThePlayback) {
    source->loop = true;
    source->volume = 0.4f;
    source->Play();
    SceneObject& copy = engine.GetScene().Instantiate(object);
    auto* other = copy.Get<AudioSource>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->clip, source->clip);
    EXPECT_FLOAT_EQ(other->volume, 0.4f);
    EXPECT_TRUE(other->loop);
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_TRUE(source->IsPlaying());
}

// Scene and template files give a source its clip by name from the assets' sounds folder.
TEST(AudioSourceFile, TakesItsClipByName) {
    // Must come before parsing, which looks components up by their type name.
    RegisterPlatformTypes();
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "sounds");
    // The temporary stream closes at the end of this statement, so the recipe is complete on disk
    // before it is loaded.
    std::ofstream(dir.Path() / "sounds" / "Ding.json")
        << R"({"length": 0.2, "layers": [{"wave": "sine", "frequency": 660}]})";
    Assets::SetRoot(dir.Path());
    auto t = Template::Parse(R"({"name": "Bell", "components": [
        {"type": "AudioSource", "clip": "Ding", "volume": 0.5, "loop": true, "playOnAwake": true}]})",
                             "Bell.json", "Bell");
    Engine engine;
    auto* s = t->Instantiate(engine.GetScene()).Get<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->name, "Ding");
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_TRUE(s->IsPlaying());  // playOnAwake

    // An unknown clip fails in Parse itself, before any object is made, and the message leads to
    // the exact field.
    try {
        Template::Parse(
            R"({"name": "Bell", "components": [{"type": "AudioSource", "clip": "Dong"}]})",
            "Bell.json", "Bell");
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Bell.json: components[0].clip: "), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace hr::platform
