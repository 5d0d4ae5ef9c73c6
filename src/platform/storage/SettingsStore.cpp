/*
 * Keeps integer and string settings in a map in memory and rewrites them as a JSON file after each
 * change. The constructor takes a lock beside the file and then loads it; setters and DeleteKey
 * change the map and call Save, which writes a temporary file and renames it over the old one. A
 * non-empty noSaving_ means this run must not touch the file: the lock and the load can set it,
 * and Save and the damage handling in Load obey it. The getters read only the map.
 */
#include "platform/storage/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/core/DebugLog.h"

namespace hr::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Missing lets the store start empty and save later; Unreadable blocks saving, so that a file we
// could not read is not replaced.
enum class ReadResult { Missing, Read, Unreadable };

// Only a missing file is a first launch; anything else that stops the read keeps the file as it
// is. Non-blocking, so a pipe in the file's place cannot hold the game up.
ReadResult ReadWhole(const fs::path& p, std::string& out, std::string& why) {
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is a file and not a folder, so the settings file
        // cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        why = std::strerror(errno);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the answer is about the very file that gets
    // read. Folders and pipes can be opened for reading too and are turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return ReadResult::Unreadable;
    }
    if (static_cast<unsigned long long>(st.st_size) > SettingsStore::kMaxFileBytes) {
        ::close(fd);
        why = "larger than the limit of " + std::to_string(SettingsStore::kMaxFileBytes) + " bytes";
        return ReadResult::Unreadable;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // Checked again while reading, because the file may have grown since fstat reported its
        // size.
        if (out.size() > SettingsStore::kMaxFileBytes) {
            ::close(fd);
            why = "larger than the limit of " + std::to_string(SettingsStore::kMaxFileBytes) +
                  " bytes";
            return ReadResult::Unreadable;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

// Syncing a folder makes a rename inside it survive a power loss. The close comes first in the
// last line, so it runs whether or not the sync worked.
bool FsyncPath(const fs::path& p, bool directory) {
    int fd = ::open(p.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// write may take less than it was given: if 60 of 100 bytes go through, the next round starts at
// byte 60 with 40 left. An interrupted call is simply repeated.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A JSON value we keep: an int within 32 bits or a string. A number above 2^63 is held
// unsigned and would read back as a negative one: it is refused like any other too large.
template <class Map>
bool Accept(Map& values, const std::string& key, const json& v) {
    // Must come before the signed test, since the library's is_number_integer is also true for
    // unsigned values. Non-negative numbers parse as unsigned: 2147483647 is kept, 3000000000 is
    // refused. -5 goes to the branch below.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(INT_MAX)) return false;
        values[key] = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if (i < INT_MIN || i > INT_MAX) return false;
        values[key] = static_cast<int>(i);
        return true;
    }
    if (v.is_string()) {
        values[key] = v.get<std::string>();
        return true;
    }
    // Fractions, booleans, null, arrays and objects end here. A refused value leaves the map
    // untouched, and Load counts the file as damaged.
    return false;
}

// A bare file name has an empty parent path, which could not be opened or listed, so it becomes
// ".".
fs::path Folder(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

// The lock comes before Load, which needs to know whether this copy may move a damaged file aside.
SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    fs::create_directories(Folder(file_), ec);
    fs::path lock = file_;
    // A separate file carries the lock because Save replaces the settings file by renaming; a lock
    // on that file would stay with the replaced one.
    lock += ".lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // LOCK_NB makes a held lock fail at once instead of waiting for the other copy to exit.
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        noSaving_ = "another copy of the game is using " + Folder(file_).string();
        DebugLog("Settings: " + noSaving_ +
                 "; this one keeps its settings in memory and saves "
                 "nothing");
    } else if (lockFd_ >= 0) {
        // Ours alone now: temporary files left by a copy that was killed mid-write can go.
        const std::string prefix = file_.filename().string() + ".tmp-";
        for (auto& e : fs::directory_iterator(Folder(file_), ec))
            if (e.path().filename().string().rfind(prefix, 0) == 0) fs::remove(e.path(), ec);
    }
    Load();
}

// Closing the descriptor releases the lock. Nothing is left to save, as each change was handed to
// Save when it was made.
SettingsStore::~SettingsStore() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SettingsStore::Load() {
    std::string text, why;
    switch (ReadWhole(file_, text, why)) {
        case ReadResult::Missing:
            return;  // first launch
        case ReadResult::Unreadable:
            noSaving_ = file_.string() + " exists but cannot be read (" + why + ")";
            DebugLog("Settings: " + noSaving_ +
                     "; it is left as it is, and this run keeps its "
                     "settings in memory and saves nothing");
            return;
        case ReadResult::Read:
            break;
    }
    // Turns false as soon as anything could not be taken over, even one value in an otherwise good
    // file. The usable keys are kept either way.
    bool clean = true;
    // With exceptions off, a syntax error gives a discarded value. Empty text counts as one, so an
    // empty file is treated as damaged and not as a first launch.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) {
        for (auto& [k, v] : doc.items())
            if (!Accept(values_, k, v)) clean = false;
    } else {
        clean = false;
        // The file is written one key per line, so a cut or damaged file still gives up the
        // lines that are whole.
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            auto first = line.find_first_not_of(" \t\r");
            // Lines that do not open with a quote, such as the braces, hold no key.
            if (first == std::string::npos || line[first] != '"') continue;
            // Cuts the trailing comma so that the line can stand as an object of its own: '
            // "volume": 7,' becomes '{"volume": 7}'. A line broken off in the middle fails to
            // parse and is skipped.
            auto last = line.find_last_not_of(" \t\r,");
            std::string wrapped = "{";
            wrapped.append(line, first, last - first + 1);
            wrapped += '}';
            json one = json::parse(wrapped, nullptr, false);
            if (one.is_discarded() || !one.is_object() || one.size() != 1) continue;
            Accept(values_, one.begin().key(), one.begin().value());
        }
    }
    if (clean) return;
    if (!noSaving_.empty()) {  // the copy that holds the folder deals with it
        DebugLog("Settings file " + file_.string() + " is damaged; read " +
                 std::to_string(values_.size()) + " keys and left it to the other copy");
        return;
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_;
    aside += ".unreadable-" + std::to_string(stamp);
    std::error_code ec;
    // Two damaged files within the same second would get the same name; the second one gets "-1"
    // added, then "-2" and so on, so an earlier one is not overwritten.
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    // An empty path means that nothing was moved.
    setAside_ = ec ? fs::path() : aside;
    DebugLog("Settings file " + file_.string() + " was damaged; kept " +
             std::to_string(values_.size()) + " readable keys" +
             (ec ? std::string(", could not move it aside: ") + ec.message()
                 : ", moved it to " + aside.string()));
}

// Writes all keys, not only the changed one. Until the rename, the old file stays whole under its
// name, so a crash at any step before it loses just the new change.
void SettingsStore::Save() {
    if (!noSaving_.empty()) {
        writeFailed_ = true;
        return;
    }
    // One key per line: readable by people and recoverable line by line.
    std::string out = "{\n";
    size_t i = 0;
    for (auto& [k, v] : values_) {
        json value = std::holds_alternative<int>(v) ? json(std::get<int>(v))
                                                    : json(std::get<std::string>(v));
        // Bytes that are not UTF-8 (a name typed on some keyboard) are written replaced, never
        // thrown on.
        constexpr auto replace = json::error_handler_t::replace;
        // dump escapes line breaks inside strings, so a value cannot spill onto a second line and
        // break the line-by-line recovery in Load.
        out += "  " + json(k).dump(-1, ' ', false, replace) + ": " +
               value.dump(-1, ' ', false, replace);
        out += ++i < values_.size() ? ",\n" : "\n";
    }
    out += "}\n";

    std::error_code ec;
    fs::create_directories(Folder(file_), ec);
    // A name of its own, created new and never through a link, so no other writer or planted
    // link shares it.
    std::random_device rd;
    fs::path tmp = file_;
    // The ".tmp-" part has to match the prefix the constructor sweeps up. Staying in the same
    // folder keeps the rename within one file system.
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
    // Set in advance so that each early return below reports a failure; only reaching the end
    // clears it.
    writeFailed_ = true;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        DebugLog("Settings could not be written to " + tmp.string() + ": " + std::strerror(errno));
        return;
    }
    bool written = WriteAll(fd, out);
    // errno is saved right away because the later calls may change it; err ends up with the reason
    // of the first step that failed.
    int err = errno;
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // a file with missing contents.
    bool synced = written && ::fsync(fd) == 0;
    if (written && !synced) err = errno;
    bool closed = ::close(fd) == 0;
    if (synced && !closed) err = errno;
    if (!written || !synced || !closed) {
        ::unlink(tmp.c_str());
        DebugLog("Settings could not be written to " + tmp.string() + ": " + std::strerror(err));
        return;
    }
    // A hook that returns true stops here as a crash would: the temporary file remains and the old
    // settings stay in place.
    if (crashBeforeRename && crashBeforeRename()) return;
    fs::rename(tmp, file_, ec);
    if (ec) {
        ::unlink(tmp.c_str());
        DebugLog("Settings could not replace " + file_.string() + ": " + ec.message());
        return;
    }
    // By now the new file is in place, so a failed folder sync is logged but does not count as a
    // failed save.
    if (!FsyncPath(Folder(file_), true))
        DebugLog("Settings: the folder " + Folder(file_).string() + " could not be synced");
    writeFailed_ = false;
}

// Tells only that the key exists, whatever its type, so GetInt can still return its fallback for a
// key found here.
bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Types are not converted: a stored string "7" gives the fallback, not 7.
int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

std::string SettingsStore::GetString(std::string_view key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return fallback;
    return std::get<std::string>(it->second);
}

// Replaces an earlier value even if it was a string. The file is written and synced before this
// returns, so a call in every frame would be costly.
void SettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Save();
}

void SettingsStore::SetString(std::string_view key, std::string value) {
    values_[std::string(key)] = std::move(value);
    Save();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key changes nothing, so the write is spared.
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

}  // namespace hr::platform
