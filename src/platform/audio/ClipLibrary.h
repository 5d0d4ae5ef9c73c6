#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hr::platform {

// Clips by name from one folder: <name>.json is a sound recipe, synthesised when first asked
// for; <name>.wav is read as it is. Each file is loaded once per process and then shared.
class ClipLibrary {
public:
    explicit ClipLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Throws an AssetError naming the file (and the field of a bad recipe).
    std::shared_ptr<const AudioClip> Load(const std::string& name) const;
    // Every clip name the folder holds, sorted.
    std::vector<std::string> Names() const;

    // For a process that never opens an audio device (a headless run): recipes loaded from now
    // on give silent clips of their length, checked the same, without the synthesis.
    static void SetSilent(bool silent);

private:
    std::filesystem::path folder_;
};

}  // namespace hr::platform
