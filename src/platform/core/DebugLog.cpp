/*
 * Sends each log line to up to three places, stderr, an appended file and a caller's vector, as
 * switched by state shared across the process.
 */
#include "platform/core/DebugLog.h"

#include <cstdio>
#include <fstream>

namespace hr::platform {

namespace {
std::ofstream logFile;
bool echo = true;
// Borrowed, so the vector must live until Capture(nullptr) or another Capture replaces it.
std::vector<std::string>* capture = nullptr;
}  // namespace

void DebugLog(std::string_view line) {
    if (echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (logFile.is_open()) {
        logFile << line << '\n';
        logFile.flush();
    }
    if (capture) capture->emplace_back(line);
}

namespace debuglog {
void OpenFile(const std::filesystem::path& file) {
    CloseFile();
    std::error_code ec;
    // With an error code this doesn't throw; if the file then can't open, DebugLog skips it.
    std::filesystem::create_directories(file.parent_path(), ec);
    logFile.open(file, std::ios::app);
}
void CloseFile() {
    if (logFile.is_open()) logFile.close();
}
void SetEcho(bool toStderr) {
    echo = toStderr;
}
void Capture(std::vector<std::string>* lines) {
    capture = lines;
}
}  // namespace debuglog

}  // namespace hr::platform
