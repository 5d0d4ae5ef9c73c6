/*
 * Parses scene files into root nodes and swaps scenes in by name over several frames. Requests
 * queue in the engine's Scenes service, and each SceneActivation call moves only the front one a
 * step: show progress, read and check the file, then change the scene and build. Parsing includes
 * a trial build in a scratch scene, so a broken file is reported while the current scene is still
 * in place.
 */
#include "platform/assets/Scenes.h"

#include <filesystem>
#include <map>

#include "platform/assets/Resources.h"
#include "platform/core/AssetFile.h"
#include "platform/core/DebugLog.h"

namespace hr::platform {

// Any key but "objects" throws, while an empty object gives a scene with no roots. Each root gets
// a path such as objects[2], which later build errors repeat.
std::shared_ptr<const SceneAsset> SceneAsset::Parse(const std::string& text,
                                                    const std::string& file, std::string name) {
    Json doc = ParseAssetJson(text, file);
    if (!doc.is_object()) throw AssetError(file, "", "expected an object with \"objects\"");
    auto s = std::make_shared<SceneAsset>();
    s->name_ = std::move(name);
    s->file_ = file;
    for (auto& [key, value] : doc.items()) {
        if (key != "objects") throw AssetError(file, key, "unknown field");
        if (!value.is_array()) throw AssetError(file, "objects", "expected a list");
        for (size_t i = 0; i < value.size(); ++i)
            s->roots_.push_back(
                ParseObjectNode(value[i], file, "objects[" + std::to_string(i) + "]"));
    }
    TrialBuild([&](Scene& scratch) { s->Build(scratch); });
    return s;
}

std::shared_ptr<const SceneAsset> SceneAsset::LoadFile(const std::filesystem::path& file,
                                                       std::string name) {
    return Parse(ReadAssetFile(file), file.string(), std::move(name));
}

void SceneAsset::Build(Scene& scene) const {
    std::vector<SceneObject*> made;
    // "Arena/Hoop/Rim" splits into root "Arena" and rest "Hoop/Rim"; "Arena" alone leaves an empty
    // rest, which means the root itself. The first root with the name decides, even if the rest is
    // not found under it. The list is captured by reference because it is filled after this point.
    DecodeContext ctx(file_, [&made](std::string_view path) -> SceneObject* {
        std::string_view first = path.substr(0, path.find('/'));
        std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : "";
        for (SceneObject* r : made)
            if (r->name == first) return FindByPath(*r, rest);
        return nullptr;
    });
    ObjectBudget budget;
    scene.BeginBuild();
    try {
        for (auto& node : roots_) made.push_back(&BuildNode(scene, node, nullptr, ctx));
        // Runs after the loop so that a reference may name a root that comes later in the file.
        ctx.RunFixups();
    } catch (...) {
        scene.AbortBuild();
        throw;
    }
    scene.EndBuild();
}

std::shared_ptr<const SceneAsset> Scenes::Asset(const std::string& name) {
    CheckAssetName(name, Assets::Root() / "scenes");
    auto file = Assets::Root() / "scenes" / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) throw AssetError(file.string(), "", "no such scene");
    // Every match loads its scene again: read, check and trial-build a file only once until it
    // changes on disk.
    struct Cached {
        std::filesystem::file_time_type written;
        uintmax_t size;
        std::shared_ptr<const SceneAsset> asset;
    };
    static std::map<std::string, Cached, std::less<>> cache;
    auto written = std::filesystem::last_write_time(file, ec);
    uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
    // Without a time and size to compare, the file is read afresh and nothing is cached.
    if (ec) return SceneAsset::LoadFile(file, name);
    Cached& c = cache[file.string()];
    // The entry is assigned only after LoadFile succeeds, so a file that fails to parse is tried
    // again on the next call.
    if (!c.asset || c.written != written || c.size != size)
        c = {written, size, SceneAsset::LoadFile(file, name)};
    return c.asset;
}

// The caller and the queue share the load. To hold the change back, the caller clears
// allowSceneActivation before the load's third turn at the front.
std::shared_ptr<SceneLoad> Scenes::LoadAsync(Engine& engine, const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    engine.Service<Scenes>().loads_.push_back(load);
    return load;
}

void Scenes::Load(Engine& engine, const std::string& name) {
    LoadAsync(engine, name)->allowSceneActivation = true;
}

void Scenes::SceneActivation(Engine&) {
    if (loads_.empty()) return;
    // A copy of the pointer, not a reference: the load must outlive its removal from the queue
    // below.
    auto load = loads_.front();
    // Spread over frames so a loading screen can show the bar move.
    switch (load->step_) {
        case 0:
            load->progress_ = 0.3f;
            load->step_ = 1;
            return;
        case 1:
            try {
                load->asset_ = Asset(load->name_);
            } catch (const AssetError& e) {
                load->error_ = e.what();
                DebugLog(std::string("Scene load failed: ") + e.what());
                // The failed load leaves the queue so the next can start; its progress stays at
                // 0.3 and IsDone stays false.
                loads_.erase(loads_.begin());
                return;
            }
            load->progress_ = 0.9f;
            load->step_ = 2;
            return;
        default:
            // A load waiting here keeps its place at the front, so those queued behind it wait
            // too.
            if (!load->allowSceneActivation) return;
            loads_.erase(loads_.begin());
            Scene& scene = engine_.GetScene();
            // Change comes before Build so the new roots go into the new scene.
            scene.Change(load->name_);
            load->asset_->Build(scene);
            load->progress_ = 1.f;
            load->done_ = true;
    }
}

}  // namespace hr::platform
