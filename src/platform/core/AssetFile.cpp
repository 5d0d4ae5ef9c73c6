#include "platform/core/AssetFile.h"

#include <fstream>
#include <sstream>

#include "platform/core/AssetError.h"

namespace hr::platform {

std::string ReadAssetFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string(), "", "cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace hr::platform
