// The game file a player exports and imports: its bytes, what it refuses, and a game moved with
// it through the driver as a player moves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/TempDir.h"
#include "engine/prefs/SlotPreferences.h"
#include "save/GameFile.h"
#include "support/CliRunner.h"

namespace hexmerge {
namespace {

namespace fs = std::filesystem;
using Entry = engine::PreferencesStore::Entry;
using nlohmann::json;

// Passed to `Read` as the save version to accept. It has to equal the Version record in
// `SomeGame`, or the round trip would be refused.
constexpr int kSaveVersion = 1;

// Each entry is a key, a flag for integers, the integer and the text. The field that a record does
// not use stays 0 or empty, so the round trip can compare both fields for either kind.
std::vector<Entry> SomeGame() {
    return {
        {"Version", true, 1, {}},
        {"HasData", true, 1, {}},
        {"BaseData", false, 0, "1200,0,605,1,606,0"},
        {"NewAndSavePiece", false, 0, "203,0"},
        {"Checkerboard", false, 0, "5,101,12,100,1;6,0,0,150"},
        {"Statis", false, 0, "2;15;4;101,9,102,6;102,3,501,1;2,1"},
        // Not a record of the game, but any text survives, also separators of the format.
        {"Note", false, 0, "tab\there\nnewline \\ backslash"},
    };
}

// A file whose checksum fits its (changed) contents: what an editor that knows the format makes.
std::string WithChecksum(const std::string& body) {
    // Eight hex digits and the terminating null need 9 of the 16 bytes. The padding with zeros
    // keeps the checksum at a fixed width, also for small values, and it covers only what follows
    // the checksum line.
    char checksum[16] = {};
    std::snprintf(checksum, sizeof checksum, "%08x", GameFile::Crc32(body));
    return "hexmerge game 1\ncrc32 " + std::string(checksum) + "\n" + body;
}

// The counterpart of `WithChecksum`: drops the format line and the checksum line. The first
// newline of a version 1 file is at offset 15 and the second at 30, so the body starts at 31. The
// file must have both lines.
std::string Body(const std::string& file) {
    const std::size_t second = file.find('\n', file.find('\n') + 1);
    return file.substr(second + 1);
}

TEST(GameFileTest, RecordsComeBackAsTheyWereWritten) {
    const std::vector<Entry> records = SomeGame();
    const std::string text = GameFile::Write(records);
    // `rfind` with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(text.rfind("hexmerge game 1\ncrc32 ", 0), 0u) << text;
    const GameFile::Reading reading = GameFile::Read(text, kSaveVersion);
    ASSERT_EQ(reading.fault, GameFile::Fault::None) << reading.why;
    // Fatal, because the loop below indexes the records read by the positions of those written;
    // order counts as well as content.
    ASSERT_EQ(reading.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(reading.records[i].key, records[i].key);
        EXPECT_EQ(reading.records[i].isInt, records[i].isInt) << records[i].key;
        EXPECT_EQ(reading.records[i].intValue, records[i].intValue) << records[i].key;
        EXPECT_EQ(reading.records[i].text, records[i].text) << records[i].key;
    }
    // The check value of CRC-32 as zlib and PNG compute it: another build must agree on it.
    EXPECT_EQ(GameFile::Crc32("123456789"), 0xCBF43926u);
}

TEST(GameFileTest, AForeignNewerOrDamagedFileIsRefusedWithItsReason) {
    const std::string good = GameFile::Write(SomeGame());
    std::string flipped = good;
    // The score 1200 becomes 7200, which is still a well-formed record, so the checksum is what
    // has to catch it.
    flipped[flipped.find("1200")] = '7';
    std::string flippedChecksum = good;
    // The length of the prefix, 22, is the offset of the first checksum digit. Toggling its lowest
    // bit gives a different character whatever the digit was.
    flippedChecksum[std::string("hexmerge game 1\ncrc32 ").size()] ^= 1;
    // First line of a handmade body. The record lines after it hold a kind (`i` for integers, `s`
    // for text), the key and the value, separated by tabs.
    const std::string header = "hexmerge-preferences 1\n";
    struct Case {
        const char* name;
        std::string text;
        GameFile::Fault fault;
        const char* why;
    };
    // Bodies passed through `WithChecksum` carry a fitting checksum, so the refusal has to come
    // from the contents, such as a version or a record. The altered copies of `good` keep a
    // checksum that no longer fits.
    const Case cases[] = {
        {"empty", "", GameFile::Fault::Foreign, "does not start"},
        {"a picture", "\x89PNG\r\n\x1a\n", GameFile::Fault::Foreign, "does not start"},
        {"a bare store", header + "i\tVersion\t1\n", GameFile::Fault::Foreign, "does not start"},
        {"a later format", "hexmerge game 2\ncrc32 00000000\n", GameFile::Fault::Newer, "format 2"},
        {"a later save version", WithChecksum(header + "i\tVersion\t2\n"), GameFile::Fault::Newer,
         "save version 2"},
        {"an earlier save version", WithChecksum(header + "i\tVersion\t0\n"),
         GameFile::Fault::Damaged, "save version 0"},
        {"a changed byte", flipped, GameFile::Fault::Damaged, "checksum"},
        {"a changed checksum", flippedChecksum, GameFile::Fault::Damaged, "checksum"},
        {"cut short", good.substr(0, good.size() - 5), GameFile::Fault::Damaged, "checksum"},
        {"no checksum line", "hexmerge game 1\n" + Body(good), GameFile::Fault::Damaged,
         "checksum line"},
        {"a damaged format line", "hexmerge game x\n", GameFile::Fault::Damaged, "format line"},
        {"no version", WithChecksum(header + "i\tHasData\t1\n"), GameFile::Fault::Damaged,
         "no save version"},
        {"a record no game writes",
         WithChecksum(header + "i\tVersion\t1\ns\tCheckerboard\t99,101,1,100\n"),
         GameFile::Fault::Damaged, "Checkerboard"},
        {"a number for a text record", WithChecksum(header + "i\tVersion\t1\ni\tBaseData\t4\n"),
         GameFile::Fault::Damaged, "BaseData"},
        {"undecodable lines", WithChecksum(header + "i\tVersion\tone\n"), GameFile::Fault::Damaged,
         "cannot be read"},
    };
    for (const Case& c : cases) {
        const GameFile::Reading reading = GameFile::Read(c.text, kSaveVersion);
        EXPECT_EQ(reading.fault, c.fault) << c.name << ": " << reading.why;
        // Many cases share `Fault::Damaged`, so the reason text is what shows that the intended
        // check refused the file and not another one.
        EXPECT_NE(reading.why.find(c.why), std::string::npos) << c.name << ": " << reading.why;
        // A refused file must yield no records at all, not even those that could be read before
        // the fault.
        EXPECT_TRUE(reading.records.empty()) << c.name;
    }
}

// ---- Through the driver -----------------------------------------------------------------------

using testing::CliRun;
using testing::RunCli;

// Seed and clock are fixed so that a script plays out the same way in each run. The language is
// fixed because the tests look for English message text.
std::vector<std::string> GameArgs(const fs::path& prefs, const char* seed) {
    return {"--resources", HEXMERGE_TEST_RESOURCES,
            "--prefs",     prefs.string(),
            "--seed",      seed,
            "--now",       "1800000000",
            "--language",  "2"};
}

// Takes the last object printed, so a script has to end with `dump` for this to be the final
// state. A run that printed nothing gives a null value.
json LastDump(const CliRun& run) {
    const std::vector<json> objects = run.Json();
    return objects.empty() ? json() : objects.back();
}

// What a game is, apart from the log and what the screen shows about it right now.
json GameOf(json dump) {
    for (const char* passing :
         {"log", "message", "tip", "panels", "handleEnable", "stepNum", "loading"}) {
        // The dump was taken by value, so the caller's copy keeps these fields and can still be
        // asked for its message.
        dump.erase(passing);
    }
    return dump;
}

std::string ReadFile(const fs::path& file) {
    std::ostringstream text;
    // Binary mode keeps the bytes as they are on disk, which matters because the checksum is taken
    // over them.
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

// The two saves are files in the temporary folder and outlive each driver run, so a later run on
// the same path continues the game. That is how the tests tell what was really saved from what was
// only shown.
class GameFileDriverTest : public ::testing::Test {
protected:
    // Game A: a few turns on seed 3, exported; game B: a game of its own on seed 9.
    void SetUp() override {
        // No turn is played between `export` and `dump`, so the dump describes the same game as
        // the exported file.
        const CliRun a = RunCli(GameArgs(m_dir / "a.sqlite3", "3"),
                                "tap 1\nsettle\ntap 2\nsettle\ntap 3\nsettle\nexport " +
                                    (m_dir / "a.hexmerge").string() + "\ndump\n");
        ASSERT_EQ(a.exitCode, 0) << a.err;
        m_exported = GameOf(LastDump(a));
        const CliRun b = RunCli(GameArgs(m_dir / "b.sqlite3", "9"), "tap 20\nsettle\ndump\n");
        ASSERT_EQ(b.exitCode, 0) << b.err;
        m_own = GameOf(LastDump(b));
        // If both games were equal, a test could not tell an import that worked from one that did
        // nothing.
        ASSERT_NE(m_own, m_exported);
    }

    // Prints two dumps: the first while a question to the player may still be open, the second
    // after `answer`. An empty answer sends just a blank line, for files that are refused without
    // a question.
    CliRun ImportIntoB(const fs::path& file, const std::string& answer) {
        return RunCli(GameArgs(m_dir / "b.sqlite3", "9"),
                      "import " + file.string() + "\ndump\n" + answer + "\ndump\n");
    }

    // Starts the driver again on B's save and does nothing but dump, so the result comes from the
    // file and not from the memory of the run that imported.
    json GameOfBAfterRestart() {
        return GameOf(LastDump(RunCli(GameArgs(m_dir / "b.sqlite3", "9"), "dump\n")));
    }

    engine_test::TempDir m_dir;
    json m_exported;
    json m_own;
};

TEST_F(GameFileDriverTest, AnImportedGameReplacesTheGameInProgressOnceThePlayerAgrees) {
    const CliRun run = ImportIntoB(m_dir / "a.hexmerge", "press yes");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<json> dumps = run.Json();
    // Both dumps are indexed below, so a missing one has to end the test here.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_NE(dumps[0].at("message").at("content").get<std::string>().find("Replace the game"),
              std::string::npos)
        << dumps[0].dump();
    // `GameOf` drops the message, so the open question itself does not count as a difference.
    EXPECT_EQ(GameOf(dumps[0]), m_own) << "nothing changes before the player agrees";
    EXPECT_EQ(GameOf(dumps[1]), m_exported);
    EXPECT_EQ(dumps[1].at("message").at("content"), "The game is imported.");
    EXPECT_EQ(GameOfBAfterRestart(), m_exported) << "the imported game is saved";
}

TEST_F(GameFileDriverTest, ADeclinedDamagedOrForeignImportLeavesTheGameAsItWas) {
    const std::string good = ReadFile(m_dir / "a.hexmerge");
    std::string damaged = good;
    // Flips one bit near the end and leaves the length and both header lines intact.
    damaged[damaged.size() - 3] ^= 1;
    std::ofstream(m_dir / "damaged.hexmerge", std::ios::binary) << damaged;
    std::ofstream(m_dir / "foreign.txt") << "a shopping list\n";
    // Well formed, but of tables with a piece this build lacks.
    std::ofstream(m_dir / "other-tables.hexmerge", std::ios::binary) << WithChecksum(
        "hexmerge-preferences 1\ni\tVersion\t1\ni\tHasData\t1\n"
        "s\tCheckerboard\t1,999,1,100\n");
    struct Case {
        const char* name;
        fs::path file;
        std::string answer;
        // Text the player must be shown; null means that no message may be left after the answer.
        const char* told;
    };
    const Case cases[] = {
        {"declined", m_dir / "a.hexmerge", "press no", nullptr},
        {"damaged", m_dir / "damaged.hexmerge", "", "This game file is damaged"},
        {"foreign", m_dir / "foreign.txt", "", "not a game file"},
        {"other tables", m_dir / "other-tables.hexmerge", "", "This game file is damaged"},
        {"missing", m_dir / "none.hexmerge", "", "could not be read"},
    };
    // The cases share B's save and run one after another, so each must leave it untouched for the
    // next to start from `m_own`.
    for (const Case& c : cases) {
        const CliRun run = ImportIntoB(c.file, c.answer);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        const json dump = LastDump(run);
        EXPECT_EQ(GameOf(dump), m_own) << c.name;
        if (c.told != nullptr) {
            EXPECT_NE(dump.at("message").at("content").get<std::string>().find(c.told),
                      std::string::npos)
                << c.name << ": " << dump.at("message").dump();
        } else {
            EXPECT_TRUE(dump.at("message").is_null()) << c.name;
        }
        // Checked after the dump above because a game that looks unchanged on screen could still
        // have been overwritten on disk.
        EXPECT_EQ(GameOfBAfterRestart(), m_own) << c.name;
    }
}

// The menu's export on the desktop writes into the download folder and names the file.
TEST_F(GameFileDriverTest, TheMenusExportNamesTheFileItWrote) {
    fs::create_directories(m_dir / "downloads");
    const std::string script = "press menu\npress export\ndump\n";
    // The variable is set just for this run and removed before the first ASSERT, which could
    // otherwise leave the test early and let it leak into later ones.
    setenv("XDG_DOWNLOAD_DIR", (m_dir / "downloads").string().c_str(), 1);
    const CliRun run = RunCli(GameArgs(m_dir / "a.sqlite3", "3"), script);
    unsetenv("XDG_DOWNLOAD_DIR");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The name carries the time given by `--now`: 1800000000 seconds after the epoch is 2027-01-15
    // 08:00:00 UTC. Changing the clock in `GameArgs` changes this name.
    const fs::path file = m_dir / "downloads" / "hexmerge-game-20270115-080000.hexmerge";
    ASSERT_TRUE(fs::exists(file)) << LastDump(run).dump();
    EXPECT_NE(LastDump(run).at("message").at("content").get<std::string>().find(file.string()),
              std::string::npos);
    // The file must also pass the reader an import relies on, with its checksum, version and
    // records.
    EXPECT_EQ(GameFile::Read(ReadFile(file), kSaveVersion).fault, GameFile::Fault::None);
}

}  // namespace
}  // namespace hexmerge
