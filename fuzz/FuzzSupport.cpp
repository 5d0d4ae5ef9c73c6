/*
 * Puts one fuzz input on disk, for the loaders that take a path instead of bytes.
 */
#include "FuzzSupport.h"

#include <fstream>

namespace hr::fuzz {

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace hr::fuzz
