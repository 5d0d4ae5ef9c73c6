#pragma once
#include <filesystem>

#include "platform/audio/AudioClip.h"

namespace hr::platform {

// A RIFF WAVE file of 8-, 16-, 24- or 32-bit PCM or 32-bit float, any channel count, mixed down to
// mono. Throws an AssetError naming the file when it cannot be used.
AudioClip ReadWav(const std::filesystem::path& file);

// Mono 16-bit PCM.
void WriteWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace hr::platform
