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
    // Names the game's code loads itself (the ball, the camera rig, ...): checked whether or
    // not a file exists for them, so a missing one is a problem too.
    static void RequireTemplate(std::string name);
    static void RequireScene(std::string name);
    static std::vector<std::string> Run(const std::filesystem::path& root);
};

}  // namespace hr::platform
