#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/Template.h"

namespace hr::platform {

// Where the game's assets/ folder is: set from --assets, else found beside the build or install.
class Assets {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The assets folder for this executable: $HOOPRUMBLE_ASSETS, the source tree it was built
    // from, or share/hooprumble/assets beside its bin folder.
    static std::filesystem::path Locate(const char* argv0);
};

// Templates by name, loaded once and kept until UnloadUnused finds nothing uses them; a file that
// changed on disk is read again.
class Resources {
public:
    // Throws AssetError when the file is missing or broken.
    static std::shared_ptr<const Template> Load(const std::string& name);
    static SceneObject& Instantiate(Scene& scene, const std::string& name,
                                    Transform* parent = nullptr);
    static SceneObject& Instantiate(Scene& scene, const std::string& name, Transform* parent,
                                    Vec3 position, Quat rotation);
    // Drops templates nothing holds any more.
    static void UnloadUnused();
    static size_t LoadedCount();
};

}  // namespace hr::platform
