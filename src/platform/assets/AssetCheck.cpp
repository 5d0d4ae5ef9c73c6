/*
 * Walks the templates, scenes and data folders below one root and loads what it finds, turning
 * each exception into a line of the returned list instead of stopping. Other code first registers
 * folder checks and required names in process-wide tables; Run reads those tables, so registration
 * has to come before it. Templates load first, then scenes, then data files, which go to the check
 * of their top folder or, without one, to DataAssets.
 */
#include "platform/assets/AssetCheck.h"

#include <algorithm>
#include <map>

#include "platform/assets/DataAssets.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/core/AssetError.h"

namespace hr::platform {

namespace fs = std::filesystem;

namespace {
std::map<std::string, std::function<void(const fs::path&)>>& Folders() {
    static std::map<std::string, std::function<void(const fs::path&)>> folders;
    return folders;
}

std::vector<std::string>& Required(const char* kind) {
    static std::map<std::string, std::vector<std::string>> names;
    return names[kind];
}

// Every entry named *.json, whatever it is: a folder or a device under an asset's name is a
// problem the load reports, not something to pass over.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->path().extension() == ".json") {
            out.push_back(it->path());
            if (it->is_directory(ec)) it.disable_recursion_pending();
        }
    }
    // Directory iteration has no fixed order; sorting keeps the problem list the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

void Try(std::vector<std::string>& problems, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const AssetError& e) {
        // A required name that also has a file is loaded twice, so the same broken asset can fail
        // twice with one message; it is listed once.
        if (std::find(problems.begin(), problems.end(), e.what()) == problems.end())
            problems.push_back(e.what());
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
}
}  // namespace

void AssetCheck::AddFolder(std::string dataSubfolder, std::function<void(const fs::path&)> check) {
    Folders()[std::move(dataSubfolder)] = std::move(check);
}

void AssetCheck::RequireTemplate(std::string name) {
    Required("templates").push_back(std::move(name));
}

void AssetCheck::RequireScene(std::string name) {
    Required("scenes").push_back(std::move(name));
}

std::vector<std::string> AssetCheck::Run(const fs::path& root) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return {root.string() + ": no assets folder"};
    Assets::SetRoot(root);
    // Copies, so the names found on disk are not added to the registered lists.
    std::vector<std::string> templates = Required("templates"), scenes = Required("scenes");
    for (auto& f : JsonFiles(root / "templates"))
        templates.push_back(f.lexically_relative(root / "templates").replace_extension().string());
    for (auto& f : JsonFiles(root / "scenes"))
        scenes.push_back(f.lexically_relative(root / "scenes").replace_extension().string());
    for (auto& name : templates) Try(problems, [&] { Resources::Load(name); });
    for (auto& name : scenes) Try(problems, [&] { Scenes::Asset(name); });
    for (auto& f : JsonFiles(root / "data")) {
        fs::path rel = f.lexically_relative(root / "data");
        // For data/animation/clips/run.json this is "animation"; for data/ball.json it is
        // "ball.json", which goes to DataAssets unless a check was registered under that very
        // name.
        std::string top = rel.begin()->string();
        auto owner = Folders().find(top);
        if (owner != Folders().end())
            Try(problems, [&] { owner->second(f); });
        else
            Try(problems, [&] { DataAssets::Validate(f); });
    }
    return problems;
}

}  // namespace hr::platform
