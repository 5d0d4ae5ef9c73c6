// Bad files for every loader: each is refused with a message naming the file, the field where
// there is one and the limit it broke, and the file itself is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/animation/AnimationLibrary.h"
#include "platform/assets/AssetCheck.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/PlatformTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Wav.h"
#include "platform/core/AssetFile.h"
#include "platform/curves/Curve.h"
#include "support/TempDir.h"

namespace hr::platform {
namespace {

namespace fs = std::filesystem;

// The unnamed namespace makes this a type of its own, apart from a Tuning in another source. Files
// must give BadFilesTuning as their type, the name it is registered under.
struct Tuning {
    float speed = 0.f;
    int steps = 0;
};

// Binary mode keeps the bytes unchanged. An empty file gives an empty string, and so does one that
// cannot be opened.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The message of the AssetError `load` throws; empty when it throws none.
template <class F>
std::string Refusal(F&& load) {
    // Only AssetError is turned into text; another exception passes through and fails the test.
    try {
        load();
    } catch (const AssetError& e) {
        return e.what();
    }
    // An empty result cannot contain the expected text, so a loader that accepts a bad file fails
    // the comparison in Check.
    return {};
}

// Members are public because the functions stored in Case get the fixture as an argument and use
// Write and dir from outside the class.
class BadFilesTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        RegisterPlatformTypes();
        DataAssets::Register<Tuning>(
            "BadFilesTuning",
            FieldList<Tuning>().Add("speed", &Tuning::speed).Add("steps", &Tuning::steps));
    }
    // Good.json exists under templates and scenes so that names such as ../templates/Good lead to
    // a real file. A refusal then comes from the name itself and not from a missing file.
    void SetUp() override {
        Resources::UnloadUnused();
        DataAssets::ClearCache();
        Assets::SetRoot(dir.Path());
        Write("templates/Good.json", R"({"name": "Good"})");
        Write("scenes/Good.json", R"({"objects": [{"template": "Good"}]})");
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = dir.Path() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Every file and link of the assets folder with its bytes, to show nothing was touched.
    std::map<std::string, std::string> Snapshot() const {
        // Sorted by relative path, so two snapshots compare equal whatever order the directory
        // iterator uses.
        std::map<std::string, std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir.Path())) {
            std::string rel = fs::relative(e.path(), dir.Path()).string();
            // Links are tested first because is_regular_file follows them and would record the
            // target's bytes. Pipes and folders fall to the last branch and are not opened, as
            // reading a pipe with no writer would block.
            if (e.is_symlink())
                out[rel] = "link to " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file())
                out[rel] = Read(e.path());
            else
                out[rel] = "not a file";
        }
        return out;
    }

    struct Case {
        const char* name;
        std::function<void(BadFilesTest&)> make;  // writes the bad file
        std::function<void()> load;
        std::string message;  // a part of the message that names file, field and reason
    };
    // Rows run in order in one folder, so a file made by one stays for the next. The snapshot is
    // taken after the row's file is made and before the load, so a difference can come only from
    // the load.
    void Check(std::vector<Case> cases) {
        for (auto& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.make) c.make(*this);
            auto before = Snapshot();
            std::string message = Refusal(c.load);
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(Snapshot(), before);
        }
    }

    test::TempDir dir;
};

// Captures copies, since the returned function runs after the parameters are gone.
std::function<void(BadFilesTest&)> File(std::string rel, std::string text) {
    return [rel, text](BadFilesTest& t) { t.Write(rel, text); };
}

// Each level opens an object and an array, so Deep(1) is {"children": [{}]} and n levels nest 2n +
// 1 deep. The 70 used below gives 141, over the limit of 128.
std::string Deep(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"children": [)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

TEST_F(BadFilesTest, TemplatesAndScenes) {
    const std::string longName(300, 'a');
    // The numbers fail for different reasons: 1e400 is past the range of a double, about 1.8e308,
    // while 1e300 fits a double but not an int. 3e38 and 1e30 fit a float and are stopped only by
    // the range of their field.
    Check({
        {"a number no float holds", File("templates/Huge.json", R"({"position": [1e400, 0, 0]})"),
         [] { Resources::Load("Huge"); }, "templates/Huge.json: position[0]: number out of range"},
        {"an int field from a huge float", File("templates/Layer.json", R"({"layer": 1e300})"),
         [] { Resources::Load("Layer"); }, "templates/Layer.json: layer: number out of range"},
        {"nesting past the limit", File("templates/Deep.json", Deep(70)),
         [] { Resources::Load("Deep"); }, "nested deeper than the limit of 128 levels"},
        {"a copy from outside the folder",
         File("templates/Escape.json", R"({"children": [{"template": "../scenes/Good"}]})"),
         [] { Resources::Load("Escape"); },
         "children[0].template: cannot load template \"../scenes/Good\": "},
        {"an absolute copy",
         File("templates/Absolute.json", R"({"children": [{"template": "/etc/passwd"}]})"),
         [] { Resources::Load("Absolute"); }, "it must stay inside the assets folder"},
        {"a name longer than a file name", nullptr, [&] { Resources::Load(longName); },
         "is not an asset name: a part is longer than the limit of 250 bytes"},
        {"a folder under a template's name",
         [](BadFilesTest& t) { fs::create_directories(t.dir.Path() / "templates/Folder.json"); },
         [] { Resources::Load("Folder"); }, "templates/Folder.json: not a regular file"},
        {"a link to a device",
         [](BadFilesTest& t) {
             // The device yields zero bytes without end, so a loader reading to the end would not
             // return.
             fs::create_symlink("/dev/zero", t.dir.Path() / "templates/Zero.json");
         },
         [] { Resources::Load("Zero"); }, "templates/Zero.json: not a regular file"},
        {"a pipe, which would block a reader",
         [](BadFilesTest& t) {
             // Opening a pipe to read normally waits for a writer, and none comes here. A failed
             // ASSERT leaves only this lambda; Check still goes on to the load.
             ASSERT_EQ(::mkfifo((t.dir.Path() / "templates/Pipe.json").c_str(), 0600), 0);
         },
         [] { Resources::Load("Pipe"); }, "templates/Pipe.json: not a regular file"},
        {"a file past the size limit",
         File("templates/Big.json", std::string(AssetLimits::kFileBytes + 1, ' ')),
         [] { Resources::Load("Big"); }, "templates/Big.json: larger than the limit of 16 MiB"},
        {"particles past the limit",
         File("templates/Burst.json",
              R"({"components": [{"type": "ParticleSystem", "maxParticles": 100000000}]})"),
         [] { Resources::Load("Burst"); },
         "components[0].maxParticles: expected 0 to 10000, got 100000000"},
        {"a burst past the limit",
         File("templates/Burst2.json",
              R"({"components": [{"type": "ParticleSystem", "bursts": [{"count": 1e8}]}]})"),
         [] { Resources::Load("Burst2"); }, "components[0].bursts[0].count: expected 0 to 10000"},
        {"a particle rate past the limit",
         File("templates/Rate.json",
              R"({"components": [{"type": "ParticleSystem", "rateOverTime": 3e38}]})"),
         [] { Resources::Load("Rate"); }, "components[0].rateOverTime: expected 0 to 100000"},
        {"an animator speed past the limit",
         File("templates/Fast.json", R"({"components": [{"type": "Animator", "speed": 1e30}]})"),
         [] { Resources::Load("Fast"); }, "components[0].speed: expected 0 to 100"},
        {"a scene from outside the folder", nullptr, [] { Scenes::Asset("../templates/Good"); },
         "scenes: \"../templates/Good\" is not an asset name"},
        {"a scene name longer than a file name", nullptr, [&] { Scenes::Asset(longName); },
         "a part is longer than the limit of 250 bytes"},
        {"a scene number no float holds",
         File("scenes/Huge.json", R"({"objects": [{"name": "A", "scale": 1e400}]})"),
         [] { Scenes::Asset("Huge"); }, "scenes/Huge.json: objects[0].scale: number out of range"},
    });
}

TEST_F(BadFilesTest, TemplatesThatDoubleEachOtherStopAtTheObjectLimit) {
    // Each copies the one before twice: the 17th would make 2^17 objects.
    Write("templates/T0.json", R"({"name": "Leaf"})");
    // Counting its root, each template makes twice the objects of the one before plus one: 1, 3, 7
    // and so on. T14 makes 32,767 and T15 65,535, so the limit of 50,000 is passed before T17
    // although every file is tiny.
    for (int i = 1; i <= 17; ++i)
        Write("templates/T" + std::to_string(i) + ".json",
              R"({"children": [{"template": "T)" + std::to_string(i - 1) +
                  R"("}, {"template": "T)" + std::to_string(i - 1) + R"("}]})");
    std::string message = Refusal([] { Resources::Load("T17"); });
    EXPECT_NE(message.find("makes more objects than the limit of 50000 in one copy"),
              std::string::npos)
        << message;
}

TEST_F(BadFilesTest, DataAssetsAndCurves) {
    // 18446744073709551615 is 2^64 - 1, which a signed 64-bit integer cannot hold and a plain
    // conversion would turn into -1. Curve names start one folder deeper than data names, so the
    // curve needs one more ../ to reach templates.
    Check({
        {"a number no float holds",
         File("data/tuning/Huge.json", R"({"type": "BadFilesTuning", "speed": 1e400})"),
         [] { DataAssets::Get<Tuning>("tuning/Huge"); },
         "data/tuning/Huge.json: speed: number out of range"},
        {"a whole number above 2^63",
         File("data/tuning/Wrap.json",
              R"({"type": "BadFilesTuning", "steps": 18446744073709551615})"),
         [] { DataAssets::Get<Tuning>("tuning/Wrap"); },
         "data/tuning/Wrap.json: steps: number out of range: 18446744073709551615"},
        {"a data asset from outside the folder", nullptr,
         [] { DataAssets::Get<Tuning>("../templates/Good"); },
         "data: \"../templates/Good\" is not an asset name"},
        {"an absolute data asset", nullptr, [] { DataAssets::Get<Tuning>("/etc/passwd"); },
         "it must stay inside the assets folder"},
        {"a curve from outside the folder", nullptr,
         [] { AssetLoader<Curve>::load("../../templates/Good"); },
         "curves: \"../../templates/Good\" is not an asset name"},
        {"a curve number no float holds",
         File("data/curves/Huge.json", R"({"keys": [[0, 0], [1, 1e400]]})"),
         [] { AssetLoader<Curve>::load("Huge"); },
         "data/curves/Huge.json: keys[1][1]: number out of range"},
    });
}

TEST_F(BadFilesTest, SoundsAndAnimations) {
    // Both libraries get their folder directly instead of through Assets::SetRoot. SetUp makes
    // neither folder; the rows below do by writing into them.
    ClipLibrary clips(dir.Path() / "sounds");
    AnimationLibrary anims(dir.Path() / "animation");
    std::string pattern;
    // The loop includes 65536, so there are 65,537 steps, one more than the limit.
    for (int i = 0; i <= 65536; ++i) pattern += "x ";
    // Full-length layers of a minute at 48 kHz: the sixth goes past the render limit.
    std::string heavy;
    // One layer is 60 * 48,000 = 2,880,000 samples. Five make 14,400,000, still under 16,777,216,
    // and the sixth brings 17,280,000, so the refusal names layers[5].
    for (int i = 0; i < 8; ++i)
        heavy += std::string(i ? "," : "") + R"({"wave": "saw", "duration": 60})";
    Check({
        {"a sound from outside the folder", nullptr, [&] { clips.Load("../templates/Good"); },
         "sounds: \"../templates/Good\" is not an asset name"},
        {"a pattern past the step limit",
         File("sounds/Long.json",
              R"({"length": 1, "tempo": 400, "layers": [{"wave": "square", "pattern": ")" +
                  pattern + R"(", "step": 0.015625, "repeat": 256}]})"),
         [&] { clips.Load("Long"); },
         "sounds/Long.json: layers[0].pattern: longer than the limit of 65536 steps"},
        {"a recipe past the render limit",
         File("sounds/Heavy.json",
              R"({"length": 60, "sampleRate": 48000, "layers": [)" + heavy + "]}"),
         [&] { clips.Load("Heavy"); },
         "sounds/Heavy.json: layers[5]: more than the limit of 16777216 samples to render"},
        {"a recipe number no float holds",
         File("sounds/Huge.json", R"({"length": 1e400, "layers": []})"),
         [&] { clips.Load("Huge"); }, "sounds/Huge.json: length: number out of range"},
        {"a WAV that is a pipe",
         [](BadFilesTest& t) {
             // mkfifo does not create folders; sounds exists by now because the recipe rows above
             // wrote into it. Placed first, this row would fail.
             ASSERT_EQ(::mkfifo((t.dir.Path() / "sounds/Pipe.wav").c_str(), 0600), 0);
         },
         [&] { ReadWav(dir.Path() / "sounds/Pipe.wav"); }, "sounds/Pipe.wav: not a regular file"},
        {"a clip too short for its looping events",
         File("animation/clips/Blink.json",
              R"({"name": "Blink", "length": 1e-30, "loop": true, "skeleton": "S"})"),
         [&] { anims.LoadClip("Blink"); },
         "clips/Blink.json: length: shorter than the limit of 0.001 seconds"},
        {"a state speed past the limit",
         [](BadFilesTest& t) {
             // The skeleton and clip are valid, so the speed of 1e30 is what gets the controller
             // refused. The Blink row also names skeleton S but runs before it exists, so its
             // length is refused without it.
             t.Write("animation/skeletons/S.json", R"({"name": "S", "bones": ["Hips"]})");
             t.Write("animation/clips/Idle.json",
                     R"({"name": "Idle", "length": 1, "skeleton": "S"})");
             t.Write(
                 "animation/controllers/Rush.json",
                 R"({"name": "Rush", "states": [{"name": "A", "clip": "Idle", "speed": 1e30}]})");
         },
         [&] { anims.LoadController("Rush"); },
         "controllers/Rush.json: states[0].speed: faster than the limit of 100"},
        {"an animation number no float holds",
         File("animation/skeletons/Huge.json", R"({"name": "Huge", "bones": [1e400]})"),
         [&] { anims.LoadSkeleton("Huge"); }, "skeletons/Huge.json: bones[0]: number out of range"},
    });
}

TEST_F(BadFilesTest, ALongPatternRepeatedRendersOnlyUpToTheClipsEnd) {
    // 65,536 steps repeated 256 times once overflowed the note start; the notes past the clip's
    // end are never made now.
    std::string pattern;
    // Exactly 65,536 steps, one fewer than the refused pattern above, so the step limit lets it
    // through.
    for (int i = 0; i < 65536; ++i) pattern += "x ";
    AudioClip clip = SynthesizeRecipe(
        R"({"length": 0.5, "tempo": 400, "layers": [{"wave": "square", "pattern": ")" + pattern +
            R"(", "step": 0.015625, "repeat": 256, "envelope": {"release": 0}}]})",
        "Long.json");
    // The clip keeps its stated length however long the pattern runs. 0.5 has an exact binary
    // form, so plain equality works.
    EXPECT_EQ(clip.Length(), 0.5);
}

TEST_F(BadFilesTest, TheCheckLoadsWhatTheCodeNamesAndRefusesFoldersAndDevices) {
    // Names a template the folder does not have. This has to come before Run, which then reports
    // it as missing.
    AssetCheck::RequireTemplate("Basketball");
    // Both entries end in .json under templates, so the check meets them where it expects
    // templates and has to report each one.
    fs::create_directories(dir.Path() / "templates/Folder.json");
    fs::create_symlink("/dev/zero", dir.Path() / "templates/Zero.json");
    auto problems = AssetCheck::Run(dir.Path());
    // Searches the whole report, so this test does not depend on the order or number of problems.
    auto has = [&](const std::string& part) {
        for (auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("templates/Basketball.json: no such template"));
    EXPECT_TRUE(has("templates/Folder.json: not a regular file"));
    EXPECT_TRUE(has("templates/Zero.json: not a regular file"));
}

}  // namespace
}  // namespace hr::platform
