/*
 * Checks a pixel buffer and its target folder, then has stb_image_write encode the picture as a
 * PNG, so each failure gets its own message.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

namespace hr::platform {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = file.string() + ": " + why;
        return false;
    };
    // The cast widens the product beyond int before multiplying; a 2 x 3 picture needs exactly 24
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return fail("the picture's size does not match its pixels");
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::exists(file.parent_path(), ec))
        return fail("the folder does not exist");
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4))
        return fail("cannot write the PNG");
    return true;
}

}  // namespace hr::platform
