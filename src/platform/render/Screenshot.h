#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hr::platform {

// Writes RGBA pixels, top row first, as a PNG. False, with the reason, when it cannot.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace hr::platform
