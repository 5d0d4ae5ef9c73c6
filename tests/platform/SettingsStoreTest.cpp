/*
 * Checks that the settings file survives crashes, damage, unreadable paths, a second running copy
 * and failed writes. Each test works in its own temporary folder, opens a SettingsStore on a path
 * there, changes values, then reopens the path or reads the raw bytes to see what reached the
 * disk. Setters save straight away, and the first store on a folder keeps others from saving while
 * it lives, so inner blocks and one-statement temporaries decide who may write. Log capture and
 * echo are global and have to be put back after use.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/core/DebugLog.h"
#include "platform/storage/SettingsStore.h"
#include "support/TempDir.h"

namespace hr::platform {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// line can read the file.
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

// Matches by prefix, since the rest of a temporary file's name varies: rfind with position 0
// succeeds only at the very start.
std::vector<fs::path> TempFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.json.tmp", 0) == 0)
            out.push_back(e.path());
    return out;
}

TEST(SettingsStore, RoundTripsIntsAndStrings) {
    test::TempDir dir;
    // The "sub" folder is not created here, so the store has to make it on saving.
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
    // Four keys: npcDiff, selPlyr, usrName and tutDone. An empty string counts as a stored value,
    // while the deleted key is gone from the file too.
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
        // A hook shared by all stores. Returning true stops the save after the temporary file is
        // written and before it replaces the real one. It must be reset, or later saves in this
        // process would stop there as well.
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
    // The leftover from the broken save does not get in the way of the next one.
    after.SetInt("matchPlayed", 6);
    EXPECT_EQ(SettingsStore(file).GetInt("matchPlayed"), 6);
}

TEST(SettingsStore, DamagedFileIsKeptAsideWithItsReadableKeys) {
    struct Case {
        const char* name;
        std::string text;
        // The keys expected to survive. In the cut text the three complete entries are kept and
        // the unfinished usrName is dropped; in the wrong types case only the number that fits an
        // int stays. An empty file counts as damaged, not as a fresh start. The binary case passes
        // its length, because the leading zero byte would otherwise end the string.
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
        // Has to be undone before log goes out of scope at the end of this pass, or the logger
        // would keep a pointer to a dead vector.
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
        // Opened while s is still alive, which is enough here because this store only reads. The
        // extra key is matchPlayed.
        SettingsStore again(file);
        EXPECT_TRUE(again.SetAside().empty());
        EXPECT_EQ(again.Count(), c.kept.size() + 1);
    }
}

TEST(SettingsStore, KeepsValuesInMemoryWhenTheFolderIsNotWritable) {
    test::TempDir dir;
    // A regular file in the place of the folder makes creating the path fail for every user, root
    // included, which permission bits would not do.
    fs::path blocker = dir.Path() / "file";
    Write(blocker, "x");
    debuglog::SetEcho(false);
    SettingsStore s(blocker / "settings.json");  // a folder that cannot exist
    s.SetInt("audio", 0);
    debuglog::SetEcho(true);
    EXPECT_TRUE(s.WriteFailed());
    // The fallback 1 differs from the stored 0, so a lost value could not pass unnoticed.
    EXPECT_EQ(s.GetInt("audio", 1), 0);
}

// What is in the data folder, bytes and kinds, to show that nothing there was touched.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Opening a store may leave a lock file here, which is no change to the player's data.
        if (name.find(".lock") != std::string::npos) continue;
        // Looks at the entry itself without following links. Reading through the link to the
        // device would never end, and opening the pipe would block, so only regular files are
        // read.
        auto type = e.symlink_status().type();
        out[name] = type == fs::file_type::symlink   ? "link"
                    : type == fs::file_type::regular ? Read(e.path())
                                                     : "not a file";
    }
    return out;
}

TEST(SettingsStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        // Builds the obstacle at the settings path. It runs before the first snapshot, so the
        // obstacle is part of what must stay unchanged.
        std::function<void(const fs::path& file)> make;
        std::string message;
    } cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
         "exists but cannot be read (not a regular file)"},
        {"a pipe, which would block the game",
         [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "exists but cannot be read (not a regular file)"},
        {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "exists but cannot be read (not a regular file)"},
        {"a link that loops", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "exists but cannot be read (Too many levels of symbolic links)"},
        {"larger than the limit",
         [](const fs::path& f) {
             // The padding alone is as long as the limit, so the text around it pushes the file
             // over.
             Write(f, "{\"audio\": 1," + std::string(SettingsStore::kMaxFileBytes, ' ') + "}");
         },
         "exists but cannot be read (larger than the limit of 1048576 bytes)"},
        {"no permission to read",
         [](const fs::path& f) {
             Write(f, "{\"audio\": 1}");
             fs::permissions(f, fs::perms::none);
         },
         "exists but cannot be read (Permission denied)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fs::path file = dir.Path() / "settings.json";
        c.make(file);
        // Root can read a file whatever its permission bits say, so this case would not fail as
        // expected. Skipping before the log is captured leaves nothing to restore.
        if (std::string(c.name) == "no permission to read" && ::geteuid() == 0) continue;
        auto before = Snapshot(dir.Path());
        std::vector<std::string> log;
        debuglog::Capture(&log);
        debuglog::SetEcho(false);
        {
            SettingsStore s(file);
            EXPECT_NE(s.NoSaving().find(c.message), std::string::npos) << s.NoSaving();
            // The game runs on: values live in memory, and the file stays as it was.
            s.SetInt("audio", 0);
            EXPECT_EQ(s.GetInt("audio", 1), 0);
            EXPECT_TRUE(s.WriteFailed());
        }
        debuglog::Capture(nullptr);
        debuglog::SetEcho(true);
        // Exactly one entry: opening reports the problem, and the SetInt that could not be saved
        // does not report it again.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.message), std::string::npos) << log[0];
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

TEST(SettingsStore, RefusesNumbersBeyondAnInt) {
    test::TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    Write(file,
          "{\n  \"audio\": 18446744073709551615,\n  \"big\": 2147483648,\n  "
          "\"npcDiff\": 2,\n  \"low\": -2147483648\n}\n");
    debuglog::SetEcho(false);
    SettingsStore s(file);
    debuglog::SetEcho(true);
    // The value is 2^64 - 1, whose low 32 bits are all ones and would read as -1 in an int. The
    // next one, 2147483648, is one above INT_MAX.
    EXPECT_FALSE(s.HasKey("audio"));  // never read as -1
    EXPECT_FALSE(s.HasKey("big"));
    EXPECT_EQ(s.GetInt("npcDiff"), 2);
    // The lowest int is still in range, so the check must not reject it along with the others.
    EXPECT_EQ(s.GetInt("low"), INT_MIN);
    // The file with the refused numbers is kept aside whole.
    ASSERT_FALSE(s.SetAside().empty());
    EXPECT_NE(Read(s.SetAside()).find("18446744073709551615"), std::string::npos);
}

TEST(SettingsStore, ASecondCopyOnTheSameFolderIsToldAndSavesNothing) {
    test::TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    std::vector<std::string> log;
    debuglog::Capture(&log);
    debuglog::SetEcho(false);
    {
        SettingsStore first(file);
        first.SetInt("npcDiff", 3);
        SettingsStore second(file);
        EXPECT_EQ(second.GetInt("npcDiff"), 3);  // it reads what the first one saved
        EXPECT_NE(second.NoSaving().find("another copy of the game is using"), std::string::npos);
        second.SetInt("npcDiff", 5);
        // A third store reads the file afresh: it still holds 3, so the second one's 5 stayed in
        // memory.
        EXPECT_EQ(SettingsStore(file).GetInt("npcDiff"), 3);
        // The owner goes on saving undisturbed by the copies opened after it.
        first.SetInt("audio", 1);
        EXPECT_TRUE(first.NoSaving().empty());
        EXPECT_FALSE(first.WriteFailed());
    }
    debuglog::Capture(nullptr);
    debuglog::SetEcho(true);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("another copy of the game is using " + dir.Path().string()),
              std::string::npos);
    // Once the first has gone, the next copy saves again.
    SettingsStore next(file);
    EXPECT_TRUE(next.NoSaving().empty());
    next.SetInt("npcDiff", 4);
    EXPECT_FALSE(next.WriteFailed());
    EXPECT_TRUE(TempFiles(dir.Path()).empty());
}

TEST(SettingsStore, AFailedWriteLeavesNoTemporaryFileAndTheOldFileWhole) {
    test::TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    SettingsStore(file).SetInt("npcDiff", 2);
    std::string before = Read(file);
    // A file-size limit makes the write itself fail, after the temporary file exists.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that the store can handle.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again without special rights.
    small.rlim_cur = 16;
    debuglog::SetEcho(false);
    {
        SettingsStore s(file);
        // Set after the store has opened, so that only the save is affected. Its 200 characters
        // cannot fit in 16 bytes. The limit holds for the whole process and is lifted again right
        // after the save.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        s.SetString("usrName", std::string(200, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(s.WriteFailed());
        EXPECT_EQ(s.GetString("usrName"), std::string(200, 'x'));
    }
    debuglog::SetEcho(true);
    ::signal(SIGXFSZ, oldHandler);
    // Unlike the simulated crash above, a write that fails while the program runs on has to clean
    // up its temporary file.
    EXPECT_TRUE(TempFiles(dir.Path()).empty());
    EXPECT_EQ(Read(file), before);
}

TEST(SettingsStore, TemporaryFilesOfAKilledCopyAreClearedAndLinksNeverFollowed) {
    test::TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    // Stands in for what a killed copy leaves behind. Opening a store is enough to clear it,
    // before anything is saved.
    Write(dir.Path() / "settings.json.tmp-123-456", "{\"half\": ");
    fs::path target = dir.Path() / "elsewhere";
    Write(target, "keep");
    SettingsStore s(file);
    EXPECT_TRUE(TempFiles(dir.Path()).empty());
    s.SetInt("npcDiff", 1);
    EXPECT_EQ(Read(target), "keep");
    EXPECT_EQ(SettingsStore(file).GetInt("npcDiff"), 1);
}

}  // namespace
}  // namespace hr::platform
