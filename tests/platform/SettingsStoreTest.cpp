#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/DebugLog.h"
#include "platform/storage/SettingsStore.h"
#include "support/TempDir.h"

namespace hr::platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos)
            out.push_back(e.path());
    return out;
}

std::vector<fs::path> TempFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.json.tmp", 0) == 0)
            out.push_back(e.path());
    return out;
}

TEST(SettingsStore, RoundTripsIntsAndStrings) {
    test::TempDir dir;
    fs::path file = dir.Path() / "sub" / "settings.json";
    {
        SettingsStore s(file);
        EXPECT_FALSE(s.HasKey("npcDiff"));
        EXPECT_EQ(s.GetInt("npcDiff", 7), 7);
        s.SetInt("npcDiff", 3);
        s.SetInt("selPlyr", -1);
        s.SetString("usrName", "Ann \"the hoop\"\n");
        s.SetString("tutDone", "");
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    }
    SettingsStore s(file);
    EXPECT_EQ(s.Count(), 4u);
    EXPECT_EQ(s.GetInt("npcDiff"), 3);
    EXPECT_EQ(s.GetInt("selPlyr"), -1);
    EXPECT_EQ(s.GetString("usrName"), "Ann \"the hoop\"\n");
    EXPECT_TRUE(s.HasKey("tutDone"));
    EXPECT_FALSE(s.HasKey("gone"));
    // The other type gives the fallback.
    EXPECT_EQ(s.GetInt("usrName", 9), 9);
    EXPECT_EQ(s.GetString("npcDiff", "x"), "x");
    EXPECT_TRUE(s.SetAside().empty());
}

TEST(SettingsStore, CrashBeforeTheRenameLosesNothing) {
    test::TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    SettingsStore(file).SetInt("matchPlayed", 4);
    std::string before = Read(file);
    {
        SettingsStore s(file);
        SettingsStore::crashBeforeRename = [] { return true; };
        s.SetInt("matchPlayed", 5);
        SettingsStore::crashBeforeRename = nullptr;
        EXPECT_TRUE(s.WriteFailed());
    }
    EXPECT_EQ(TempFiles(dir.Path()).size(), 1u);  // the half-done write
    EXPECT_EQ(Read(file), before);
    SettingsStore after(file);
    EXPECT_EQ(after.GetInt("matchPlayed"), 4);
    EXPECT_TRUE(after.SetAside().empty());
    after.SetInt("matchPlayed", 6);
    EXPECT_EQ(SettingsStore(file).GetInt("matchPlayed"), 6);
}

TEST(SettingsStore, DamagedFileIsKeptAsideWithItsReadableKeys) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> kept;
    } cases[] = {
        {"cut mid-value",
         "{\n  \"audience\": 1,\n  \"audio\": 0,\n  \"npcDiff\": 2,\n  \"usrName\": \"Bo",
         {"audience", "audio", "npcDiff"}},
        {"garbage line", "{\n  \"audio\": 1,\n  @@@@\n  \"selPlyr\": 2\n}\n", {"audio", "selPlyr"}},
        {"wrong types",
         "{\"audio\": 1, \"flag\": true, \"big\": 99999999999, \"list\": [1]}",
         {"audio"}},
        {"not an object", "[1, 2, 3]", {}},
        {"empty", "", {}},
        {"binary", std::string("\0\xff\x13{", 4), {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fs::path file = dir.Path() / "settings.json";
        Write(file, c.text);
        std::vector<std::string> log;
        debuglog::Capture(&log);
        debuglog::SetEcho(false);
        SettingsStore s(file);
        debuglog::Capture(nullptr);
        debuglog::SetEcho(true);

        EXPECT_EQ(log.size(), 1u);
        EXPECT_EQ(s.Count(), c.kept.size());
        for (auto& k : c.kept) EXPECT_TRUE(s.HasKey(k)) << k;
        // Moved aside whole and untouched; nothing new written yet.
        auto aside = SetAsideFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], s.SetAside());
        EXPECT_EQ(Read(aside[0]), c.text);
        EXPECT_FALSE(fs::exists(file));

        // The next change writes a clean file with what was kept.
        s.SetInt("matchPlayed", 1);
        SettingsStore again(file);
        EXPECT_TRUE(again.SetAside().empty());
        EXPECT_EQ(again.Count(), c.kept.size() + 1);
    }
}

TEST(SettingsStore, KeepsValuesInMemoryWhenTheFolderIsNotWritable) {
    test::TempDir dir;
    fs::path blocker = dir.Path() / "file";
    Write(blocker, "x");
    debuglog::SetEcho(false);
    SettingsStore s(blocker / "settings.json");  // a folder that cannot exist
    s.SetInt("audio", 0);
    debuglog::SetEcho(true);
    EXPECT_TRUE(s.WriteFailed());
    EXPECT_EQ(s.GetInt("audio", 1), 0);
}

}  // namespace
}  // namespace hr::platform
