/*
 * Finds the assets folder and serves templates from a cache keyed by name. A lookup stats the
 * file, then returns the cached template or parses the file again, while a stack of names in
 * progress guards templates that nest others. The root, cache and stack are globals without locks,
 * so calls must not overlap between threads.
 */
#include "platform/assets/Resources.h"

#include <unistd.h>
#include <cstdlib>
#include <map>

#include "platform/core/AssetFile.h"

namespace hr::platform {

namespace fs = std::filesystem;

namespace {
fs::path root;
// A template is read, checked and trial-built once until its file changes on disk (or another
// assets folder is set): every match builds its characters and court again.
struct Loaded {
    std::string file;
    fs::file_time_type written;
    uintmax_t size = 0;
    std::shared_ptr<const Template> parsed;
};
std::map<std::string, Loaded, std::less<>> cache;
std::vector<std::string> loading;  // names being loaded, to catch a template that holds itself
constexpr size_t kMaxTemplateNesting = 32;

}  // namespace

void Assets::SetRoot(fs::path r) {
    root = std::move(r);
}

const fs::path& Assets::Root() {
#ifdef HR_SOURCE_ASSETS
    if (root.empty()) root = HR_SOURCE_ASSETS;
#endif
    return root;
}

fs::path Assets::Locate(const char* argv0) {
    // The variable wins over the other places, and its folder isn't checked for existence; an
    // empty value counts as unset.
    if (const char* env = std::getenv("HOOPRUMBLE_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    fs::path installed = exe.parent_path().parent_path() / "share" / "hooprumble" / "assets";
#ifdef HR_SOURCE_ASSETS
    if (fs::is_directory(HR_SOURCE_ASSETS)) return HR_SOURCE_ASSETS;
#endif
    return installed;
}

std::shared_ptr<const Template> Resources::Load(const std::string& name) {
    CheckAssetName(name, Assets::Root() / "templates");
    fs::path file = Assets::Root() / "templates" / (name + ".json");
    std::error_code stamp;
    auto written = fs::last_write_time(file, stamp);
    // stamp ends up set if either the time or the size can't be read. A cached template for the
    // same path is then still served, so deleting its file doesn't take it away.
    uintmax_t size = stamp ? 0 : fs::file_size(file, stamp);
    if (auto it = cache.find(name);
        it != cache.end() && it->second.file == file.string() &&
        (stamp || (it->second.written == written && it->second.size == size)))
        return it->second.parsed;
    if (std::find(loading.begin(), loading.end(), name) != loading.end())
        throw AssetError(file.string(), "", "the template contains a copy of itself");
    if (loading.size() >= kMaxTemplateNesting)
        throw AssetError(file.string(), "",
                         "templates copied inside each other deeper than the limit of " +
                             std::to_string(kMaxTemplateNesting));
    std::error_code ec;
    if (!fs::exists(file, ec)) throw AssetError(file.string(), "", "no such template");
    loading.push_back(name);
    std::shared_ptr<const Template> t;
    try {
        t = Template::LoadFile(file, name);
    } catch (...) {
        // The name must come off on failure too, or the next Load of it would be reported as a
        // copy of itself.
        loading.pop_back();
        throw;
    }
    loading.pop_back();
    // Reached only on success: a changed file that fails to parse leaves the old entry in place.
    cache[name] = {file.string(), written, size, t};
    return t;
}

SceneObject& Resources::Instantiate(Scene& scene, const std::string& name, Transform* parent) {
    return Load(name)->Instantiate(scene, parent);
}

SceneObject& Resources::Instantiate(Scene& scene, const std::string& name, Transform* parent,
                                    Vec3 position, Quat rotation) {
    return Load(name)->Instantiate(scene, parent, position, rotation);
}

void Resources::UnloadUnused() {
    // A template may hold others (nested copies): repeat until nothing more goes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 means the cache is the sole owner. If "court" nests "ball", the first
            // pass meets ball at 2 and drops only court, the second drops ball, and the third
            // finds nothing and ends the loop.
            if (it->second.parsed.use_count() == 1) {
                it = cache.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

size_t Resources::LoadedCount() {
    return cache.size();
}

}  // namespace hr::platform
