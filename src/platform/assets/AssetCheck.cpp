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

std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

void Try(std::vector<std::string>& problems, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const AssetError& e) {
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

std::vector<std::string> AssetCheck::Run(const fs::path& root) {
    std::vector<std::string> problems;
    if (!fs::is_directory(root)) return {root.string() + ": no assets folder"};
    Assets::SetRoot(root);
    for (auto& f : JsonFiles(root / "templates"))
        Try(problems, [&] { Resources::Load(f.stem().string()); });
    for (auto& f : JsonFiles(root / "scenes"))
        Try(problems, [&] { Scenes::Asset(f.stem().string()); });
    for (auto& f : JsonFiles(root / "data")) {
        fs::path rel = fs::relative(f, root / "data");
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
