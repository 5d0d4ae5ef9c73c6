#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hr::platform {

// Writes one plain line to stderr and to the log file, when one is open.
void DebugLog(std::string_view line);

namespace debuglog {
void OpenFile(const std::filesystem::path& file);  // appends; closes any earlier file
void CloseFile();
void SetEcho(bool toStderr);
// Tests read back what was logged.
void Capture(std::vector<std::string>* lines);
}  // namespace debuglog

}  // namespace hr::platform
