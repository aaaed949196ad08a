// Tests of the save file: unreadable files set aside, backups and one running copy per save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "save/SaveFile.h"
#include "support/CliProcess.h"
#include "support/CliRunner.h"
#include "support/LoggedErrors.h"

namespace hexmerge {
namespace {

using hexmerge::testing::LoggedErrors;

namespace fs = std::filesystem;
using engine_test::TempDir;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in `dir` that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteGarbage(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 200; ++i) {
        out << "a saved game of something else, not a database\n";
    }
}

void WriteShortFile(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << "x";
}

// A real store whose table pages were overwritten after it was closed.
void WriteDamagedDatabase(const fs::path& file) {
    {
        std::string error;
        auto store = engine::OpenDurablePreferences(file, &error);
        ASSERT_NE(store, nullptr) << error;
        engine::PreferencesBatch batch(*store);
        for (int i = 0; i < 300; ++i) {
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(4096);
    const std::string junk(4096 * 3, '\xff');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

class SaveFileUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(SaveFileUnreadableTest, IsMovedAsideAndAFreshStoreTakesItsPlace) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    GetParam().make(file);
    const std::string original = Contents(file);

    LoggedErrors errors;
    std::string error;
    {
        auto store = SaveFile::Open(file, &error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_TRUE(store->Entries().empty());
        store->SetString("BaseData", "5,0");
    }
    const auto aside = NamesStartingWith(dir.Path(), "prefs.sqlite3.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Contents(dir / aside[0]), original) << "the old file is kept as it was";

    ASSERT_EQ(errors.lines.size(), 1u);
    const std::string& line = errors.lines[0];
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_NE(line.find((dir / aside[0]).string()), std::string::npos) << line;
    EXPECT_NE(line.find("a new game starts"), std::string::npos) << line;

    auto reopened = engine::OpenDurablePreferences(file, &error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->GetString("BaseData"), "5,0");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveFileUnreadableTest,
    ::testing::Values(UnreadableCase{"Garbage", WriteGarbage, "not an SQLite database"},
                      UnreadableCase{"ShorterThanAPage", WriteShortFile, "not an SQLite database"},
                      UnreadableCase{"Damaged", WriteDamagedDatabase, "damaged"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& param) {
        return std::string(param.param.name);
    });

// A log left behind would be replayed into the fresh database that takes the old one's name.
TEST(SaveFileTest, JournalFilesGoAsideWithTheirDatabase) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    WriteGarbage(file);
    std::ofstream(dir / "prefs.sqlite3-wal", std::ios::binary) << "the old log";
    LoggedErrors errors;
    std::string error;
    auto store = SaveFile::Open(file, &error);
    ASSERT_NE(store, nullptr) << error;
    const auto aside = NamesStartingWith(dir.Path(), "prefs.sqlite3.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(aside[1], aside[0] + "-wal");
    EXPECT_EQ(Contents(dir / aside[1]), "the old log");
}

TEST(SaveFileTest, SecondSetAsideTakesAFreshName) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    LoggedErrors errors;
    for (int i = 0; i < 2; ++i) {
        WriteGarbage(file);
        std::string error;
        ASSERT_NE(SaveFile::Open(file, &error), nullptr) << error;
    }
    EXPECT_EQ(NamesStartingWith(dir.Path(), "prefs.sqlite3.damaged-").size(), 2u);
}

TEST(SaveFileTest, PathThatCannotBeAFileIsRefusedAndLeftAlone) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    fs::create_directory(file);
    std::string error;
    EXPECT_EQ(SaveFile::Open(file, &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(NamesStartingWith(dir.Path(), "prefs.sqlite3.damaged-").empty());
}

TEST(SaveFileTest, BackupIsAConsistentCopyThatOpensOnItsOwn) {
    TempDir dir;
    std::string error;
    auto store = engine::OpenDurablePreferences(dir / "prefs.sqlite3", &error);
    ASSERT_NE(store, nullptr) << error;
    store->SetString("BaseData", "1200,0");
    store->SetInt("Step", 99);
    EXPECT_EQ(store->File(), dir / "prefs.sqlite3");
    ASSERT_TRUE(store->BackupTo(dir / "copy.sqlite3", &error)) << error;
    EXPECT_FALSE(store->BackupTo(dir / "copy.sqlite3", &error)) << "an existing file stays";
    store->SetString("BaseData", "changed after the copy");

    auto copy = engine::OpenDurablePreferences(dir / "copy.sqlite3", &error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->GetString("BaseData"), "1200,0");
    EXPECT_EQ(copy->GetInt("Step"), 99);

    auto memory = engine::MakeMemoryPreferences();
    EXPECT_TRUE(memory->File().empty());
    EXPECT_FALSE(memory->BackupTo(dir / "memory.sqlite3", &error));
    EXPECT_FALSE(fs::exists(dir / "memory.sqlite3"));
}

// The headless driver, as a player starts it on a file that is not a saved game.
TEST(SaveFileTest, DriverStartsAFreshGameBesideAnUnreadableFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    WriteGarbage(file);
    const std::string original = Contents(file);
    auto args = testing::TestArgs();
    args[3] = file.string();
    const auto run = testing::RunCli(args, "dump\nprefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("moved to " + file.string() + ".damaged-"), std::string::npos)
        << run.err;
    const auto objects = run.Json();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_NE(objects[0]["log"].dump().find("cannot be read"), std::string::npos)
        << objects[0]["log"];
    EXPECT_EQ(objects[1]["HasData"], 1);
    EXPECT_EQ(objects[1]["BaseData"], "0,0,605,1,606,1,607,1,608,1");
    const auto aside = NamesStartingWith(dir.Path(), "prefs.sqlite3.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Contents(dir / aside[0]), original);
}

TEST(SaveFileTest, SecondRunningCopyOnOneSaveRefusesToStart) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    auto args = testing::TestArgs();
    args[3] = file.string();
    testing::CliProcess first(args);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.Send("prefs\n"));
    const auto firstPrefs = first.ReadLine();
    ASSERT_TRUE(firstPrefs) << "the first copy is running and holds the save";

    const auto second = testing::RunCli(args, "dump\n");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find(file.string() + " is in use by another running copy of the game"),
              std::string::npos)
        << second.err;
    EXPECT_TRUE(second.Json().empty());
    EXPECT_TRUE(NamesStartingWith(dir.Path(), "prefs.sqlite3.damaged-").empty());

    ASSERT_TRUE(first.Send("prefs\n"));
    EXPECT_EQ(first.ReadLine(), firstPrefs) << "the refused copy changed nothing";
    first.CloseInput();
    EXPECT_EQ(first.Wait(), 0);
}

}  // namespace
}  // namespace hexmerge
