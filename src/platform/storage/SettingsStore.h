#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace hr::platform {

// Ints and strings by key in one JSON file, rewritten atomically on every change (a temporary
// file of its own, fsync, rename, fsync of the folder). A damaged file is moved aside, the keys
// that can still be read are kept, and nothing is written before the next change. A file that
// exists but cannot be read (no permission, a folder, a pipe) is never written over: the store
// runs on in-memory values. So does a second copy of the game on the same folder, which finds
// the folder's lock taken.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Larger settings files are refused (read as unreadable, never written over).
    static constexpr size_t kMaxFileBytes = 1u << 20;

    bool HasKey(std::string_view key) const;
    // A missing key, or one holding the other type, gives the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    size_t Count() const { return values_.size(); }

    const std::filesystem::path& File() const { return file_; }
    // Where an unreadable file was moved; empty when the file was fine.
    const std::filesystem::path& SetAside() const { return setAside_; }
    // The last write failed (the values stay in memory and go out with the next change), or
    // the store does not write at all (NoSaving).
    bool WriteFailed() const { return writeFailed_; }
    // Why this store never writes (the file could not be read, or another copy holds the
    // folder); empty when it saves normally.
    const std::string& NoSaving() const { return noSaving_; }

    // Tests stop a write between the temporary file and the rename, as a crash would.
    static inline std::function<bool()> crashBeforeRename;

private:
    using Value = std::variant<int, std::string>;
    void Load();
    void Save();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::map<std::string, Value, std::less<>> values_;
    bool writeFailed_ = false;
    std::string noSaving_;
    int lockFd_ = -1;
};

}  // namespace hr::platform
