#pragma once
// Shared by every fuzz target: the game's types registered once, the shipped assets as the
// folder that nested references resolve in, and the one failure a loader may report.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/AssetError.h"
#include "platform/core/DebugLog.h"

namespace hr::fuzz {

inline void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::debuglog::SetEcho(false);
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A bad file must end in an AssetError; anything else escapes and is a finding.
template <class F>
void Load(F&& load) {
    try {
        load();
    } catch (const platform::AssetError&) {
    }
}

// A folder of this process's own under the system's temporary folder, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("hooprumble-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("hooprumble-fuzz-" + std::to_string(::getpid())),
                                        ec);
        });
        return d;
    }();
    return dir;
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);

}  // namespace hr::fuzz
