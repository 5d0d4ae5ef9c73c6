#include "platform/storage/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/DebugLog.h"

namespace hr::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool ReadWhole(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool FsyncPath(const fs::path& p, bool directory) {
    int fd = ::open(p.c_str(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A JSON value we keep: an int within 32 bits or a string.
template <class Map>
bool Accept(Map& values, const std::string& key, const json& v) {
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
    return false;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    Load();
}

void SettingsStore::Load() {
    std::string text;
    if (!ReadWhole(file_, text)) return;  // first launch
    bool clean = true;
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
            if (first == std::string::npos || line[first] != '"') continue;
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
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_;
    aside += ".unreadable-" + std::to_string(stamp);
    for (int n = 1; fs::exists(aside); ++n) {
        aside = file_;
        aside += ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file_, aside, ec);
    setAside_ = ec ? fs::path() : aside;
    DebugLog("Settings file " + file_.string() + " was damaged; kept " +
             std::to_string(values_.size()) + " readable keys" +
             (ec ? std::string(", could not move it aside: ") + ec.message()
                 : ", moved it to " + aside.string()));
}

void SettingsStore::Save() {
    // One key per line: readable by people and recoverable line by line.
    std::string out = "{\n";
    size_t i = 0;
    for (auto& [k, v] : values_) {
        json value = std::holds_alternative<int>(v) ? json(std::get<int>(v))
                                                    : json(std::get<std::string>(v));
        out += "  " + json(k).dump() + ": " + value.dump();
        out += ++i < values_.size() ? ",\n" : "\n";
    }
    out += "}\n";

    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    fs::path tmp = file_;
    tmp += ".tmp";
    writeFailed_ = true;
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            DebugLog("Settings could not be written to " + tmp.string());
            return;
        }
        f << out;
        f.flush();
        if (!f) {
            DebugLog("Settings could not be written to " + tmp.string());
            return;
        }
    }
    FsyncPath(tmp, false);
    if (crashBeforeRename && crashBeforeRename()) return;
    fs::rename(tmp, file_, ec);
    if (ec) {
        DebugLog("Settings could not replace " + file_.string() + ": " + ec.message());
        return;
    }
    FsyncPath(file_.has_parent_path() ? file_.parent_path() : fs::path("."), true);
    writeFailed_ = false;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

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
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

}  // namespace hr::platform
