/*
 * Times one Animator step of 1/60 s on a generated 20-bone character, once blending two clips and
 * once fading between two such blends. The skeleton, clips and controllers are built as JSON text,
 * written to a scratch folder and read into one library that both benchmarks share. A tree of
 * scene objects with the same bone paths is then created, so the paths in the clips name real
 * transforms. This setup and a first step run before the timed loop, which leaves only the later
 * steps to be measured.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"

namespace {

using namespace hr::platform;

// A 20-bone player: spine to jaw, two arms, two legs.
const std::vector<std::string> kBones = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Chest",
    "Hips/Spine/Chest/Neck",
    "Hips/Spine/Chest/Neck/Head",
    "Hips/Spine/Chest/Neck/Head/Jaw",
    "Hips/Spine/Chest/ShoulderL",
    "Hips/Spine/Chest/ShoulderL/ArmL",
    "Hips/Spine/Chest/ShoulderL/ArmL/ForearmL",
    "Hips/Spine/Chest/ShoulderL/ArmL/ForearmL/HandL",
    "Hips/Spine/Chest/ShoulderR",
    "Hips/Spine/Chest/ShoulderR/ArmR",
    "Hips/Spine/Chest/ShoulderR/ArmR/ForearmR",
    "Hips/Spine/Chest/ShoulderR/ArmR/ForearmR/HandR",
    "Hips/ThighL",
    "Hips/ThighL/ShinL",
    "Hips/ThighL/ShinL/FootL",
    "Hips/ThighR",
    "Hips/ThighR/ShinR",
    "Hips/ThighR/ShinR/FootR",
};

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the library opens the file.
    std::ofstream(file) << text;
}

// Five keys per bone over the clip, swinging by amplitude degrees; the hips also bob.
std::string ClipJson(const std::string& name, float length, float amplitude) {
    std::string bones;
    for (size_t b = 0; b < kBones.size(); ++b) {
        std::string rot, pos;
        for (int k = 0; k <= 4; ++k) {
            float t = length * static_cast<float>(k) / 4.f;
            // 1.57 is about a quarter turn, so with amplitude 30 the first bone goes through
            // roughly 0, 30, 0, -30, 0 degrees. The last key lands a full turn after the first,
            // which lets the clip loop without a jump. Adding b shifts the phase, so neighbouring
            // bones do not move in step.
            float swing = amplitude * std::sin(static_cast<float>(k + b) * 1.57f);
            rot += (k ? ", [" : "[") + std::to_string(t) + ", " + std::to_string(swing) + ", " +
                   std::to_string(swing * 0.3f) + ", 0]";
            pos += (k ? ", [" : "[") + std::to_string(t) + ", 0, " +
                   std::to_string(1.f + 0.05f * std::sin(static_cast<float>(k) * 1.57f)) + ", 0]";
        }
        // Only bone 0, the hips, gets the position track; the other bones carry rotation alone.
        bones += (b ? ",\n" : "") + std::string("{\"path\": \"") + kBones[b] +
                 "\", \"rotation\": [" + rot + "]" +
                 (b == 0 ? ", \"position\": [" + pos + "]" : "") + "}";
    }
    return "{\"name\": \"" + name + "\", \"length\": " + std::to_string(length) +
           ", \"loop\": true, \"skeleton\": \"Player\", \"bones\": [" + bones +
           "], \"events\": [{\"time\": " + std::to_string(length / 2) +
           ", \"function\": \"Footstep\", \"int\": 1}]}";
}

const char* kBlend = R"({
  "name": "Blend",
  "parameters": [{"name": "Magnitude", "type": "float", "default": 0.4}],
  "states": [{"name": "Move", "blend": {"parameter": "Magnitude",
    "motions": [{"clip": "Walk", "threshold": 0}, {"clip": "Run", "threshold": 1}]}}]
})";

// Two blends that fade into each other for ever: four clips sampled on most frames.
const char* kFade = R"({
  "name": "Fade",
  "parameters": [{"name": "Magnitude", "type": "float", "default": 0.4}],
  "states": [
    {"name": "Forward", "blend": {"parameter": "Magnitude",
      "motions": [{"clip": "Walk", "threshold": 0}, {"clip": "Run", "threshold": 1}]}},
    {"name": "Back", "blend": {"parameter": "Magnitude",
      "motions": [{"clip": "Run", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}}
  ],
  "transitions": [
    {"from": "Forward", "to": "Back", "exitTime": 0, "duration": 0.5},
    {"from": "Back", "to": "Forward", "exitTime": 0, "duration": 0.5}
  ]
})";

// The assets are written once to a scratch folder, loaded, and the folder removed.
AnimationLibrary& Library() {
    // The process id in the name keeps two runs at the same time from sharing a folder that one of
    // them would delete.
    static std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hr_anim_bench_" + std::to_string(::getpid()));
    // The lambda runs on the first call only. Google Benchmark may enter a benchmark function
    // several times while it settles the iteration count, and those later calls get the library
    // already built.
    static AnimationLibrary lib = [] {
        std::string skeleton = "{\"name\": \"Player\", \"bones\": [";
        for (size_t b = 0; b < kBones.size(); ++b)
            skeleton += (b ? ", \"" : "\"") + kBones[b] + "\"";
        Write(root / "skeletons/Player.json", skeleton + "]}");
        Write(root / "clips/Walk.json", ClipJson("Walk", 1.f, 30.f));
        Write(root / "clips/Run.json", ClipJson("Run", 0.6f, 50.f));
        Write(root / "controllers/Blend.json", kBlend);
        Write(root / "controllers/Fade.json", kFade);
        AnimationLibrary l(root);
        // Both controllers have to be loaded before the folder is removed: the calls in MakePlayer
        // come when the files are gone and depend on what the library already holds.
        l.LoadController("Blend");
        l.LoadController("Fade");
        std::filesystem::remove_all(root);
        return l;
    }();
    return lib;
}

// Gives the clips' Footstep events a receiver; the int they carry is ignored.
class StepCounter : public Component {
public:
    void OnCreate() override {
        RegisterMessage("Footstep", [this](int) { ++steps; });
    }
    int steps = 0;
};

Animator& MakePlayer(Engine& engine, const char* controller) {
    Scene& scene = engine.GetScene();
    SceneObject& root = scene.CreateObject("Player");
    for (const std::string& path : kBones) {
        // For "Hips/Spine/Chest" the slash is at 10, so the parent is found at "Hips/Spine" and
        // the object is named "Chest". "Hips" has no slash: it hangs from the root, and npos + 1
        // wraps to 0, so the whole path becomes the name. Find can succeed only because kBones
        // lists parents before their children.
        size_t slash = path.rfind('/');
        Transform* parent = slash == std::string::npos
                                ? &root.GetTransform()
                                : root.GetTransform().Find(path.substr(0, slash));
        scene.CreateObject(path.substr(slash + 1), parent);
    }
    root.AddComponent<StepCounter>();
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(&Library().LoadController(controller));
    return animator;
}

void Update(benchmark::State& state, const char* controller) {
    Engine engine;
    Animator& animator = MakePlayer(engine, controller);
    animator.Step(1.f / 60.f);  // binds the bones
    for (auto _ : state) {
        animator.Step(1.f / 60.f);
        // Makes the compiler treat memory as read here, so the writes of a step cannot be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
    state.counters["bones"] = static_cast<double>(animator.BoneCount());
}

void BM_AnimatorBlendTwoClips(benchmark::State& state) {
    Update(state, "Blend");
}
BENCHMARK(BM_AnimatorBlendTwoClips);

void BM_AnimatorCrossFadeBetweenBlends(benchmark::State& state) {
    Update(state, "Fade");
}
BENCHMARK(BM_AnimatorCrossFadeBetweenBlends);

}  // namespace
