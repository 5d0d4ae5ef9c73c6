#pragma once
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hr::platform {

// Limits no shipped asset comes near (the largest file is under 1 MiB, the deepest tree 22
// levels, the largest build, the Level scene, makes about 3,000 objects); past them a file is
// refused with the limit named, so a bad or endless file can neither exhaust memory nor the
// stack.
struct AssetLimits {
    static constexpr size_t kFileBytes = 16u << 20;
    static constexpr int kJsonDepth = 128;
    static constexpr size_t kNameBytes = 255;          // one part of an asset name, as on disk
    static constexpr size_t kObjectsPerBuild = 50000;  // objects one template or scene makes
};

// The whole text of an asset file; an AssetError naming the file when it cannot be read, is not
// a regular file (a folder, a device, a pipe) or is larger than AssetLimits::kFileBytes.
std::string ReadAssetFile(const std::filesystem::path& file,
                          size_t limit = AssetLimits::kFileBytes);

// Parses JSON text; an AssetError naming the file, and the field where it can, for text that is
// not JSON, a number out of range (1e400) or nesting deeper than AssetLimits::kJsonDepth.
nlohmann::json ParseAssetJson(std::string_view text, const std::string& file);

// Refuses a name that would leave its folder ("../x", "/etc/x"), is empty, or has a part longer
// than a file name can be. `folder` goes into the message.
void CheckAssetName(std::string_view name, const std::filesystem::path& folder);

}  // namespace hr::platform
