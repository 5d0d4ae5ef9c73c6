#pragma once
#include <filesystem>
#include <string>

namespace hr::platform {

// The whole text of an asset file; an AssetError naming the file when it cannot be read.
std::string ReadAssetFile(const std::filesystem::path& file);

}  // namespace hr::platform
