#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hr::platform {

// Loads every template, scene and data asset under the assets folder and lists every problem.
class AssetCheck {
public:
    // Services add the folders they own below data/ (e.g. "animation").
    static void AddFolder(std::string dataSubfolder,
                          std::function<void(const std::filesystem::path&)> check);
    static std::vector<std::string> Run(const std::filesystem::path& root);
};

}  // namespace hr::platform
