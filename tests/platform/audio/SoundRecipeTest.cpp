/*
 * Recipes given as JSON text are synthesized into clips and judged by their samples: sign changes
 * give the pitch, the peak tells sound from silence, and a spectrum shows power where no harmonic
 * belongs. Refused recipes are judged by the text of their error. The later tests write files to a
 * temporary folder and load them by name through a library, which adds sharing of clips, the
 * silent switch and errors for missing or broken files. The last one runs the shipped sounds
 * through the same path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/TestClips.h"
#include "platform/audio/Wav.h"
#include "platform/core/AssetError.h"
#include "support/TempDir.h"

namespace hr::platform {
namespace {

using test::Peak;

// The name passed here is the one errors must begin with, so the prefix checks further down depend
// on it.
AudioClip Make(const std::string& json) {
    return SynthesizeRecipe(json, "test.json");
}

// Sign changes of the samples in [from, to): twice the frequency per second of a clean tone.
int Crossings(const AudioClip& c, size_t from, size_t to) {
    // Pairs start at from + 1, so no sample before the range is read, and a range of one sample or
    // none gives 0. Zero counts as positive: -1, 0, 1 is one change, not two.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++n;
    return n;
}

// Made at a whole multiple of the recipe's rate near the mixer's, a clip lasts exactly as long as
// the recipe's own samples would.
TEST(SoundRecipe, HasTheLengthItAsksForAtAMultipleOfItsRate) {
    // The last row is the one that doesn't divide evenly: 0.7137 s at 11111 Hz is 7929.92 samples,
    // rounded to 7930, and at four times the rate the clip has 31720.
    struct Case {
        const char* json;
        size_t recipeSamples;
        int recipeRate, rate;
    } cases[] = {
        {R"({"length": 0.5, "layers": [{"wave": "sine"}]})", 11025, 22050, 44100},
        {R"({"length": 0.25, "sampleRate": 8000, "layers": [{"wave": "noise"}]})", 2000, 8000,
         48000},
        {R"({"length": 2, "sampleRate": 44100, "layers": [{"wave": "saw", "start": 1.5}]})", 88200,
         44100, 88200},
        {R"({"length": 0.7137, "sampleRate": 11111, "layers": [{"wave": "sine"}]})", 7930, 11111,
         44444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AudioClip clip = Make(c.json);
        EXPECT_EQ(clip.sampleRate, c.rate);
        // The integer division is exact because each row's rate is a multiple of its recipe rate:
        // 48000 / 8000 = 6, so 2000 recipe samples become 12000.
        EXPECT_EQ(clip.samples.size(), c.recipeSamples * (c.rate / c.recipeRate));
        // Compared without a tolerance: the higher rate may not add or drop even one sample.
        EXPECT_EQ(clip.Length(), static_cast<double>(c.recipeSamples) / c.recipeRate);
    }
}

TEST(SoundRecipe, IsSilentWhereTheEnvelopeIsZero) {
    // Sounds from 0.1 s for 0.1 s with no release, then a decay to nothing from 0.3 s.
    AudioClip clip = Make(R"({"length": 0.6, "sampleRate": 10000, "layers": [
        {"wave": "square", "frequency": 300, "start": 0.1, "duration": 0.1,
         "envelope": {"attack": 0.01, "release": 0}},
        {"wave": "noise", "start": 0.3, "envelope": {"attack": 0, "decay": 0.1, "sustain": 0}}]})");
    // Seconds; the band limit spreads an edge by a few milliseconds.
    auto loud = [&](double from, double to) {
        // Rounds to the nearest sample, so 0.6 s lands on the end of the clip. Both iterators
        // point into the same samples, and the braces copy that stretch into a clip for Peak.
        auto at = [&](double t) { return clip.samples.begin() + std::lround(t * clip.sampleRate); };
        return Peak(AudioClip{"", clip.sampleRate, {at(from), at(to)}});
    };
    // The silent ranges stop 6 ms short of an edge and start 6 ms after one: 0.094 before the
    // start at 0.1, 0.206 after the end at 0.2. The loud range opens at 0.11, when the 0.01 s
    // attack is over.
    EXPECT_EQ(loud(0, 0.094), 0);
    EXPECT_GT(loud(0.11, 0.2), 10000);
    EXPECT_EQ(loud(0.206, 0.294), 0);
    EXPECT_GT(loud(0.3, 0.31), 10000);
    EXPECT_EQ(loud(0.406, 0.6), 0);
}

TEST(SoundRecipe, SineHasItsFrequency) {
    for (int hz : {110, 440, 1000, 3000}) {
        SCOPED_TRACE(hz);
        AudioClip clip = Make(R"({"length": 1, "layers": [{"wave": "sine", "frequency": )" +
                              std::to_string(hz) + "}]}");
        // The clip lasts one second, so half the sign changes is the frequency: 440 Hz gives about
        // 880. The tolerance of 1 Hz is two changes, enough for the ends of the clip.
        EXPECT_NEAR(Crossings(clip, 0, clip.samples.size()) / 2.0, hz, 1.0);
    }
}

TEST(SoundRecipe, PatternsPlayNotesByNameOnTheBeat) {
    // One beat a second: A4, then A5 held for two beats.
    AudioClip clip = Make(R"({"length": 3, "tempo": 60, "layers": [
        {"wave": "triangle", "pattern": "A4 | A5 -", "envelope": {"attack": 0, "release": 0}}]})");
    // At tempo 60 a beat is one second, so this is also the number of samples in a beat.
    const auto sec = static_cast<size_t>(clip.sampleRate);
    EXPECT_NEAR(Crossings(clip, 0, sec) / 2.0, 440, 2);
    // Two changes a cycle over two seconds, hence the 4: 880 Hz makes about 3520. If the dash were
    // a rest instead of a hold, the count would come out at half.
    EXPECT_NEAR(Crossings(clip, sec, 3 * sec) / 4.0, 880, 2);
}

TEST(SoundRecipe, SweepsFromOnePitchToTheOther) {
    AudioClip clip = Make(R"({"length": 1, "layers": [
        {"wave": "sine", "frequency": 200, "frequencyEnd": 800, "envelope": {"release": 0}}]})");
    const auto tenth = static_cast<size_t>(clip.sampleRate / 10);
    // A tenth of a second holds a fifth as many changes as there are cycles in a second, hence the
    // 5. The centres suit a sweep by equal ratios: 200 * 4^t averages about 214 Hz over the first
    // tenth and 747 Hz over the last. A straight sweep, with 230 and 770, would pass as well, so
    // this test doesn't settle the curve.
    EXPECT_NEAR(Crossings(clip, 0, tenth) * 5.0, 215, 25);  // 200 Hz rising a little
    EXPECT_NEAR(Crossings(clip, clip.samples.size() - tenth, clip.samples.size()) * 5.0, 745, 30);
}

// A wave with corners or jumps has overtones past half the recipe's rate. Folded back into the
// band they would sound as tones that are no harmonic of the note; kept, as mirror images above it
// once the mixer resamples the clip.
TEST(SoundRecipe, OvertonesPastTheBandNeitherFoldBackNorStay) {
    for (const char* wave : {"saw", "square", "triangle"})
        for (int hz : {523, 1480, 4100}) {
            SCOPED_TRACE(testing::Message() << wave << " " << hz << " Hz");
            AudioClip clip = Make(std::string(R"({"length": 0.6, "layers": [{"wave": ")") + wave +
                                  R"(", "gain": 0.5, "frequency": )" + std::to_string(hz) + "}]}");
            // At 44100 Hz the limit is 17640 samples, so count ends at 16384, or 0.37 s. Starting
            // at 0.05 s, the stretch ends near 0.42 s, clear of both ends of the 0.6 s clip.
            size_t count = 1;  // a power of two of the clip's steady middle, 0.2 to 0.4 s
            while (count * 2 <= 0.4 * clip.sampleRate) count *= 2;
            auto power = test::Spectrum(clip, clip.sampleRate / 20, count);
            const double bin = static_cast<double>(clip.sampleRate) / count;
            double harmonics = 0.0, others = 0.0;
            for (size_t i = 0; i < power.size(); ++i) {
                // The nearest multiple of the note. For 523 Hz, a bin at 1500 Hz is nearest to
                // 1569, 69 Hz off, and so counts among the others. Below half the note the
                // multiple is 0, which is no harmonic, so that power counts against the clip too.
                const double f = i * bin, harmonic = std::round(f / hz) * hz;
                // Leaves out any constant offset and what lies past 11025 Hz, half the recipe's
                // default rate. The latter gets its own, stricter check below.
                if (f < 30.0 || f > 11025.0) continue;
                (harmonic > 0.0 && std::abs(f - harmonic) < 50.0 ? harmonics : others) += power[i];
            }
            EXPECT_LT(test::Decibels(others / harmonics), -70.0);
            // The upper bound is just higher than any bin, so the sum runs to the end of the
            // spectrum.
            const double past = test::BandPower(power, clip.sampleRate, 11025.0, 1e9);
            EXPECT_LT(test::Decibels(past / harmonics), -80.0);
        }
}

TEST(SoundRecipe, NoiseRepeatsExactly) {
    const char* json = R"({"length": 0.2, "layers": [{"wave": "noise",
        "filter": {"type": "bandpass", "cutoff": 1200, "cutoffEnd": 300, "resonance": 3}}]})";
    // Two separate syntheses of one text, so noise seeded from a clock or from state left by the
    // first call would differ.
    AudioClip a = Make(json), b = Make(json);
    EXPECT_EQ(a.samples, b.samples);
    // Two silent clips would be equal as well, so the sound has to be there.
    EXPECT_GT(Peak(a), 1000);
}

TEST(SoundRecipe, ErrorsNameTheFileAndTheField) {
    // The expected field is the path to the value with its separator, and array indexes count from
    // 0. It is empty for the text that doesn't parse, where only the file name is checked. Some
    // values are wrong only beside others: a cutoff of 15000 is past half the default 22050 Hz, a
    // start of 2 is past the length of 1, and a pattern stands in a recipe without a tempo.
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"length": 0.5)", ""},
        {R"({"layers": [{"wave": "sine"}]})", "length: "},
        {R"({"length": 100, "layers": [{"wave": "sine"}]})", "length: "},
        {R"({"length": 1, "layers": []})", "layers: "},
        {R"({"length": 1, "layers": [{"wave": "sine"}], "colour": 1})", "colour: "},
        {R"({"length": 1, "layers": [{"wave": "sinus"}]})", "layers[0].wave: "},
        {R"({"length": 1, "layers": [{"wave": "sine"}, {"wave": "saw", "gain": "loud"}]})",
         "layers[1].gain: "},
        {R"({"length": 1, "layers": [{"wave": "sine", "envelope": {"attack": -1}}]})",
         "layers[0].envelope.attack: "},
        {R"({"length": 1, "layers": [{"wave": "noise", "filter": {"type": "lowpass"}}]})",
         "layers[0].filter.cutoff: "},
        {R"({"length": 1, "layers": [{"wave": "noise",
            "filter": {"type": "lowpass", "cutoff": 15000}}]})",
         "layers[0].filter.cutoff: "},
        {R"({"length": 1, "tempo": 120, "layers": [{"wave": "sine", "pattern": "C4 H4"}]})",
         "layers[0].pattern: "},
        {R"({"length": 1, "layers": [{"wave": "sine", "pattern": "C4"}]})", "layers[0].pattern: "},
        {R"({"length": 1, "layers": [{"wave": "sine", "start": 2}]})", "layers[0].start: "},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequencyEnd": 80, "bend": 3}]})",
         "layers[0].frequencyEnd: "},
        {R"({"length": 1, "layers": [{"wave": "sine", "seed": 1.5}]})", "layers[0].seed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Make(c.json);
            // Reached only if nothing was thrown. An exception of another type passes the catch
            // below and makes gtest fail the test.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            // A search backwards from position 0 can match only there, so this asks whether the
            // message starts with the prefix.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("test.json: ") + c.field, 0), 0u)
                << e.what();
        }
    }
}

TEST(SoundRecipe, ASilentClipKeepsTheLengthAndTheChecksButNotTheSound) {
    // The second recipe's noise would run to 1.3 s in a clip of 1 s with wrap on, so the lengths
    // are compared there too.
    for (const char* json : {
             R"({"length": 0.5, "layers": [{"wave": "saw", "frequency": 220}]})",
             R"({"length": 1, "sampleRate": 8000, "wrap": true, "layers": [
                 {"wave": "noise", "start": 0.8, "duration": 0.5}]})",
         }) {
        SCOPED_TRACE(json);
        AudioClip heard = Make(json), silent = SynthesizeRecipe(json, "test.json", true);
        EXPECT_EQ(silent.sampleRate, heard.sampleRate);
        EXPECT_EQ(silent.samples.size(), heard.samples.size());
        EXPECT_GT(Peak(heard), 10000);
        EXPECT_EQ(Peak(silent), 0);
    }
    // Six minute-long layers are past the limit of what a recipe may render, heard or not.
    std::string layers;
    // The comma goes before each layer but the first, which keeps the array valid JSON.
    for (int i = 0; i < 6; ++i) layers += std::string(i ? "," : "") + R"({"wave": "sine"})";
    try {
        SynthesizeRecipe(R"({"length": 60, "sampleRate": 48000, "layers": [)" + layers + "]}",
                         "test.json", true);
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        // The sixth layer is the one named. At the recipe's rate five come to 14,400,000 samples,
        // and the sixth would make it 17,280,000.
        EXPECT_NE(std::string(e.what()).find("test.json: layers[5]: more than the limit of"),
                  std::string::npos)
            << e.what();
    }
}

// Gives each test a folder of its own, as gtest builds a new fixture for each, so files written by
// one test are not seen by the next.
class ClipFolder : public ::testing::Test {
protected:
    void Write(const std::string& file, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a library looks for it.
        std::ofstream(dir.Path() / file) << text;
    }
    test::TempDir dir;
};

TEST_F(ClipFolder, LoadsRecipesAndWavFilesOncePerProcess) {
    Write("Beep.json", R"({"length": 0.1, "layers": [{"wave": "sine", "frequency": 880}]})");
    AudioClip tone = *test::Tone("", 0.3, 220, 16000);
    WriteWav(dir.Path() / "Hum.wav", tone);
    ClipLibrary lib(dir.Path());
    auto beep = lib.Load("Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name, "Beep");
    EXPECT_DOUBLE_EQ(beep->Length(), 0.1);
    // Compares the pointers, so a second clip with equal samples would fail.
    EXPECT_EQ(lib.Load("Beep"), beep);
    auto hum = lib.Load("Hum");
    // A WAV file keeps the rate and the samples it was written with; nothing is resampled on
    // loading.
    EXPECT_EQ(hum->sampleRate, 16000);
    EXPECT_EQ(hum->samples, tone.samples);
    EXPECT_EQ(lib.Names(), (std::vector<std::string>{"Beep", "Hum"}));
}

TEST_F(ClipFolder, SilentLoadsGiveSilenceAndNeverStandInForTheSound) {
    Write("Beep.json", R"({"length": 0.1, "layers": [{"wave": "sine", "frequency": 880}]})");
    ClipLibrary lib(dir.Path());
    // The switch is static and so holds for every library in the process. It has to be off again
    // before the second load, and before later tests.
    ClipLibrary::SetSilent(true);
    auto silent = lib.Load("Beep");
    ClipLibrary::SetSilent(false);
    auto heard = lib.Load("Beep");
    EXPECT_EQ(silent->name, "Beep");
    EXPECT_EQ(silent->samples.size(), heard->samples.size());
    EXPECT_EQ(Peak(*silent), 0);
    // Fails if the silent clip was kept under the name and handed out again.
    EXPECT_GT(Peak(*heard), 10000);
}

TEST_F(ClipFolder, AMissingOrBrokenSoundIsAnErrorNamingItsFile) {
    Write("Bad.json", R"({"length": 1, "layers": [{"wave": "sine", "gain": 2}]})");
    // The two marks stand where a WAV file has them, but the seven bytes after them are too few
    // for a chunk header.
    Write("Junk.wav", "RIFF....WAVEnothing");
    // Built outside the try, with the broken files already in the folder: the errors must come
    // from loading a sound, not from opening the library.
    ClipLibrary lib(dir.Path());
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"Nothing", "Nothing.json: no sound named"},
        {"Bad", "Bad.json: layers[0].gain: expected 0 to 1, got 2"},
        {"Junk", "Junk.wav: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            lib.Load(c.name);
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            // Looked for anywhere in the message, so a folder in front of the file name does no
            // harm.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ShippedSounds, EveryOneLoadsAndIsHeard) {
    ClipLibrary lib(std::filesystem::path(HR_SOURCE_ASSETS) / "sounds");
    auto names = lib.Names();
    // Without a lower bound an empty or wrong folder would pass, since the loop below would have
    // nothing to check.
    EXPECT_GE(names.size(), 50u);
    for (const char* music : {"GameMusic", "MenuMusic", "Crowd"})
        EXPECT_NE(std::find(names.begin(), names.end(), music), names.end()) << music;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto clip = lib.Load(name);
        // About a tenth of full scale, which catches a recipe that is valid but renders next to
        // nothing.
        EXPECT_GT(Peak(*clip), 3000);
        EXPECT_LE(clip->Length(), 20.0);
    }
}

}  // namespace
}  // namespace hr::platform
