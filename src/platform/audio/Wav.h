#pragma once
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hr::platform {

// A RIFF WAVE file of 8-, 16-, 24- or 32-bit PCM or 32-bit float, any channel count, mixed down to
// mono. Throws an AssetError naming the file when it cannot be used.
AudioClip ReadWav(const std::filesystem::path& file);
// The same from the file's bytes; `name` names it in messages.
AudioClip ReadWavBytes(const std::string& bytes, const std::string& name);

// Mono 16-bit PCM.
void WriteWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace hr::platform
