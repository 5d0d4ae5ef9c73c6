/*
 * Checks how a MakeNoise component answers sound requests made by id, then checks the shipped
 * sound table and the errors a bad table gives. A request goes out through SoundScene, the player
 * looks for entries with that id in AudioList, and each match starts on one of 18 pooled sources,
 * whose tag then holds the id. The tests read the outcome from sources and tags, so pool order
 * matters throughout. Fixture tests share a small table filled in the constructor; the last two
 * tests read the real assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/Config.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/Template.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/TestClips.h"
#include "platform/core/AssetError.h"
#include "presentation/SoundScene.h"
#include "support/BusFixture.h"

namespace hr {
namespace {

using test::SoundScene;
using test::Tone;

// The sound player on OpenAL's null device (the test runs with ALSOFT_DRIVERS=null).
class SoundPlayer : public test::BusFixture {
protected:
    SoundPlayer() : scene(engine), noise(scene.noise) {
        // Id 2 has one entry with two clips, so each request picks one of them; id 4 has two
        // entries with one clip each, so a request plays both.
        noise->AudioList = {
            SoundScene::Entry(1, {longClip}),
            SoundScene::Entry(2, {Tone("A", 1.0), Tone("B", 1.0)}),
            SoundScene::Entry(3, {Tone("Blip", 0.1)}),
            SoundScene::Entry(4, {Tone("First", 1.0)}),
            SoundScene::Entry(4, {Tone("Second", 1.0)}),
            SoundScene::Entry(5, {Tone("Late", 1.0)}),
        };
        // Ids 100 to 117 are 18 ids, one for each pooled source, so requesting them all leaves
        // none free. They can share a clip because a playing source is matched by its id, not by
        // its clip.
        auto busy = Tone("Busy", 2.0);
        for (int id = 100; id < 118; ++id)
            noise->AudioList.push_back(SoundScene::Entry(id, {busy}));
    }
    platform::AudioSource& Source(int i) { return *noise->sources[static_cast<size_t>(i)]; }
    // An idle source has the tag -1.
    int Tag(int i) { return noise->audiotagss[static_cast<size_t>(i)]->_id; }

    std::shared_ptr<const platform::AudioClip> longClip = Tone("Long", 1.0);
    // Must stay declared before noise: members are initialised in declaration order, and noise is
    // taken from scene.noise.
    SoundScene scene;
    MakeNoise* noise;
};

TEST_F(SoundPlayer, BuildsItsPoolOfIdleSourcesFromTheTemplate) {
    ASSERT_EQ(noise->sources.size(), 18u);
    ASSERT_EQ(noise->audiotagss.size(), 18u);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Source(i).Object().GetTransform().Parent(), &noise->GetTransform());
        EXPECT_EQ(Source(i).Object().GetTransform().LocalPosition(), platform::Vec3(0.f));
        // Source i and tag i must sit on the same object, because the helpers above pair the two
        // lists by index.
        EXPECT_EQ(noise->audiotagss[static_cast<size_t>(i)]->Object().Id(),
                  Source(i).Object().Id());
        EXPECT_EQ(Tag(i), -1);
        EXPECT_FALSE(Source(i).IsPlaying());
    }
}

TEST_F(SoundPlayer, RestartsAPlayingIdOnItsSourceUnlessAFreeOneComesFirst) {
    SoundScene::Request(1);
    EXPECT_EQ(scene.SourcesOf(1), std::vector<int>{0});
    Frames(30);
    SoundScene::Request(1);
    EXPECT_EQ(scene.SourcesOf(1), std::vector<int>{0});
    // Position 0 proves that the clip was rewound, not just left running.
    EXPECT_EQ(Source(0).PlaybackPosition(), 0.0);
    EXPECT_EQ(scene.Playing(), 1);

    SoundScene::Request(2);
    EXPECT_EQ(scene.SourcesOf(2), std::vector<int>{1});
    Source(0).Stop();  // now free, and ahead of the source playing 2
    // The search goes up from index 0 and stops at a source that is free or already plays the id.
    // Source 0 is met before source 1, so the sound starts there as well and source 1 plays on.
    SoundScene::Request(2);
    EXPECT_EQ(scene.SourcesOf(2), (std::vector<int>{0, 1}));
}

TEST_F(SoundPlayer, TwoClipsAlternate) {
    std::string last;
    for (int i = 0; i < 12; ++i) {
        // Each request restarts source 0, which still plays id 2, so only the choice of clip
        // changes. A plain random pick between two clips would be likely to repeat within twelve
        // requests.
        SoundScene::Request(2);
        ASSERT_EQ(scene.SourcesOf(2), std::vector<int>{0});
        std::string now = Source(0).clip->name;
        EXPECT_NE(now, last) << "request " << i;
        last = now;
        Frames(1);
    }
}

TEST_F(SoundPlayer, AppliesTheEntrysSettings) {
    // The wanted pitch is the entry's pitch times Config::audioPitch (1.25), and the wanted volume
    // is the entry's volume times sountMult: 0.1 gives 0.125, and 0.5 x 0.5 gives 0.25. A pitch of
    // exactly 0.1 is used as given.
    struct Case {
        float pitch, volume, mult;
        bool loop;
        float wantPitch, wantVolume;
    } cases[] = {
        {0.f, 1.f, 1.f, false, 1.25f, 1.f},      // no pitch means 1
        {0.09f, 0.5f, 1.f, false, 1.25f, 0.5f},  // below 0.1 too
        {0.1f, 0.5f, 0.5f, true, 0.125f, 0.25f}, {0.8f, 0.8f, 0.5f, false, 1.f, 0.4f},
        {2.f, 1.f, 0.f, true, 2.5f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " " << c.volume << " x" << c.mult);
        // Reusing id 9 keeps every round on source 0, even if the last sound still plays. The
        // looping third case before a non-looping fourth also shows that loop is switched back
        // off.
        noise->AudioList = {SoundScene::Entry(9, {longClip}, c.pitch, c.volume, c.loop)};
        noise->sountMult = c.mult;
        SoundScene::Request(9);
        ASSERT_EQ(scene.SourcesOf(9), std::vector<int>{0});
        EXPECT_FLOAT_EQ(Source(0).pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(Source(0).volume, c.wantVolume);
        EXPECT_EQ(Source(0).loop, c.loop);
        EXPECT_EQ(Source(0).clip, longClip);
    }
    // The factor may be applied to the source only; if a request changed this shared value, later
    // sounds would drift in pitch.
    EXPECT_FLOAT_EQ(Config::audioPitch, 1.25f);
}

TEST_F(SoundPlayer, NoDelayPlaysInTheSameFrameADelayWaitsInGameTime) {
    SoundScene::Request(1, 0.f);
    EXPECT_EQ(scene.SourcesOf(1).size(), 1u);

    // A scale of 2 tells the two clocks apart: a delay counted in real time would still be waiting
    // at the last check.
    engine.GetTime().SetTimeScale(2.f);
    SoundScene::Request(5, 0.3f);
    engine.Tick(0.1f);
    engine.Tick(0.045f);  // 0.29 s of game time
    EXPECT_TRUE(scene.SourcesOf(5).empty());
    engine.Tick(0.01f);  // 0.31 s of game time, after only 0.155 s of real time
    EXPECT_EQ(scene.SourcesOf(5).size(), 1u);
}

TEST_F(SoundPlayer, AnIdWithoutAnEntryPlaysNothing) {
    SoundScene::Request(42);
    SoundScene::Request(42, 0.1f);
    Frames(12);
    EXPECT_EQ(scene.Playing(), 0);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(Tag(i), -1);
    // Asks the device too, since the tags alone would not show a source left running.
    EXPECT_EQ(engine.Service<platform::AudioDevice>().RunningSources(), 0);
}

TEST_F(SoundPlayer, TwoEntriesOfOneIdPlayOnTwoSources) {
    SoundScene::Request(4);
    ASSERT_EQ(scene.SourcesOf(4), (std::vector<int>{0, 1}));
    EXPECT_EQ(Source(0).clip->name, "First");
    EXPECT_EQ(Source(1).clip->name, "Second");
    SoundScene::Request(4);  // both restart where they are
    EXPECT_EQ(scene.SourcesOf(4), (std::vector<int>{0, 1}));
    EXPECT_EQ(scene.Playing(), 2);
}

TEST_F(SoundPlayer, WithEverySourceBusyTheFirstIsTakenOver) {
    for (int id = 100; id < 118; ++id) SoundScene::Request(id);
    ASSERT_EQ(scene.Playing(), 18);
    // With no source free and none playing id 1, the player falls back to index 0 and swaps the
    // clip there.
    SoundScene::Request(1);
    EXPECT_TRUE(Source(0).IsPlaying());
    EXPECT_EQ(Source(0).clip, longClip);
    EXPECT_EQ(Tag(0), 100);  // keeps the id it had
    for (int i = 1; i < 18; ++i) {
        EXPECT_EQ(Tag(i), 100 + i);
        EXPECT_EQ(Source(i).clip->name, "Busy");
    }
}

TEST_F(SoundPlayer, ASourceThatFallsQuietIsIdleAgain) {
    SoundScene::Request(3);
    EXPECT_EQ(Tag(0), 3);
    Frames(6);  // the clip lasts 0.08 s at pitch 1.25
    EXPECT_EQ(Tag(0), -1);
    SoundScene::Request(1);
    EXPECT_EQ(scene.SourcesOf(1), std::vector<int>{0});
}

TEST_F(SoundPlayer, ALaterScenesPlayerLeavesTheSoundToTheFirst) {
    auto& later = engine.GetScene().CreateObject("Services").AddComponent<MakeNoise>();
    later.AudioList = noise->AudioList;
    // The second player is removed within this frame, so the reference later must not be used
    // below. The source count staying at 18 shows that no second pool is left behind.
    Frames(1);
    EXPECT_EQ(engine.GetScene().FindAll<MakeNoise>().size(), 1u);
    EXPECT_EQ(engine.GetScene().FindAll<platform::AudioSource>().size(), 18u);
    SoundScene::Request(1);
    EXPECT_EQ(scene.Playing(), 1);
}

TEST_F(SoundPlayer, DeactivatedItHearsNoRequests) {
    noise->Object().SetActive(false);
    SoundScene::Request(1);
    noise->Object().SetActive(true);
    // Gives a request that had been stored a chance to play; requests made while the object is off
    // are dropped.
    Frames(1);
    EXPECT_EQ(scene.Playing(), 0);
    SoundScene::Request(1);
    EXPECT_EQ(scene.Playing(), 1);
}

// The table the game ships answers every id the game asks for, and every scene's services use it.
TEST(ShippedSoundTable, AnswersEveryIdAndEveryScenePlaysIt) {
    RegisterGameTypes();
    std::filesystem::path assets = HR_SOURCE_ASSETS;
    platform::Assets::SetRoot(assets);
    auto table = platform::DataAssets::Get<SoundTable>("sounds/SoundTable");
    int withChoices = 0;
    for (int id = 1; id <= 50; ++id) {
        SCOPED_TRACE(id);
        // Summed over all entries with the id, because an id may be listed more than once.
        size_t clips = 0;
        for (const AudioClips& e : table->AudioList)
            if (e.id == id) clips += e.clip.size();
        EXPECT_GT(clips, 0u);
        withChoices += clips > 1 ? 1 : 0;
    }
    EXPECT_GE(withChoices, 5);

    int scenes = 0;
    for (auto& f : std::filesystem::directory_iterator(assets / "scenes")) {
        if (f.path().extension() != ".json") continue;
        auto doc = nlohmann::json::parse(std::ifstream(f.path()));
        for (auto& o : doc["objects"]) {
            if (o.value("name", "") != "Services") continue;
            ++scenes;
            bool found = false;
            for (auto& c : o["components"])
                found |= c.value("type", "") == "MakeNoise" &&
                         c.value("AudioList", "") == "sounds/SoundTable";
            EXPECT_TRUE(found) << f.path();
        }
    }
    // Without this minimum the loop would pass on a folder with no scenes or none with a Services
    // object.
    EXPECT_GE(scenes, 3);
}

TEST(ShippedSoundTable, ASceneNamesItsTableOrGetsAClearError) {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    // The text is parsed from memory; "t.json" serves as the file name that error messages start
    // with.
    auto ok = platform::Template::Parse(
        R"({"components": [{"type": "MakeNoise", "AudioList": "sounds/SoundTable"}]})", "t.json",
        "t");
    EXPECT_TRUE(ok);
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"components": [{"type": "MakeNoise", "AudioList": "sounds/Nothing"}]})",
         "t.json: components[0].AudioList: cannot load the sound table"},
        {R"({"components": [{"type": "MakeNoise", "AudioList": [{"id": 1, "clip": []}]}]})",
         "t.json: components[0].AudioList[0].clip: expected at least one clip"},
        {R"({"components": [{"type": "MakeNoise", "AudioList": [{"id": 1, "volume": 2,
            "clip": ["Bounce1"]}]}]})",
         "t.json: components[0].AudioList[0].volume: expected 0 to 1"},
        {R"({"components": [{"type": "MakeNoise", "AudioList": [{"id": 1, "clip": ["Nope"]}]}]})",
         "t.json: components[0].AudioList[0].clip[0]: cannot load \"Nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            platform::Template::Parse(c.json, "t.json", "t");
            ADD_FAILURE() << "no error";
        } catch (const platform::AssetError& e) {
            // rfind with position 0 matches only at the start, so the message may go on after the
            // expected part.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace hr
