// The saved game under faults of the disk, of other copies and of foreign files, through the
// headless driver as a player meets them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/TempDir.h"
#include "engine/prefs/Preferences.h"
#include "save/SaveRecords.h"
#include "support/CliProcess.h"
#include "support/CliRunner.h"

namespace hexmerge {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::CliProcess;

constexpr const char* kDiskFull = "The disk is full.";
constexpr const char* kReadOnly = "The save file is read-only.";
constexpr const char* kSavingAgain = "Saving works again";
constexpr const char* kPlayingWithoutSave = "no copy of it could be kept";

std::vector<std::string> Args(const fs::path& file) {
    return {"--resources", HEXMERGE_TEST_RESOURCES,
            "--prefs",     file.string(),
            "--seed",      "3",
            "--now",       "1800000000",
            "--language",  "2"};
}

std::optional<json> Ask(CliProcess& game, const std::string& commands) {
    game.Send(commands);
    while (auto line = game.ReadLine()) {
        if (!line->empty() && line->front() == '{') {
            return json::parse(*line);
        }
    }
    return std::nullopt;
}

int FirstEmptyCell(const json& dump) {
    for (const json& cell : dump.at("cells")) {
        if (cell.at(1) == 0) {
            return cell.at(0).get<int>();
        }
    }
    return 0;
}

// Places the current piece and lets the turn close; answers the dump after it.
json PlayTurn(CliProcess& game) {
    const auto before = Ask(game, "dump\n");
    EXPECT_TRUE(before);
    if (before && !before->at("message").is_null()) {
        game.Send("press ok\n");
    }
    const auto after =
        Ask(game, "tap " + std::to_string(FirstEmptyCell(*before)) + "\nsettle\ndump\n");
    EXPECT_TRUE(after);
    return after.value_or(json());
}

std::string MessageOf(const json& dump) {
    return dump.at("message").is_null() ? std::string()
                                        : dump["message"]["content"].get<std::string>();
}

// The piece of every cell, as the board record of `prefs` or a dump holds them.
std::vector<int> PiecesOfRecord(const std::string& record) {
    std::string fault;
    std::vector<int> pieces(37, 0);
    if (auto cells = SaveRecords::ParseBoard(record, &fault)) {
        for (const auto& cell : *cells) {
            pieces[cell.m_cellTag - 1] = cell.m_pieceId;
        }
    }
    return pieces;
}

std::vector<int> PiecesOfDump(const json& dump) {
    std::vector<int> pieces;
    for (const json& cell : dump.at("cells")) {
        pieces.push_back(cell.at(1).get<int>());
    }
    return pieces;
}

// The board record in the file, read while no game holds it.
std::string SavedBoard(const fs::path& file) {
    std::string error;
    auto store = engine::OpenDurablePreferences(file, &error);
    EXPECT_NE(store, nullptr) << error;
    return store ? store->GetString("Checkerboard") : std::string();
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Plays `turns` turns on a new save in `file` and closes the game.
void LayDownSave(const fs::path& file, int turns) {
    CliProcess game(Args(file));
    ASSERT_TRUE(game.Started());
    for (int i = 0; i < turns; ++i) {
        PlayTurn(game);
    }
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
}

void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A small file system of its own, so that the disk can really be filled: a tmpfs, which only
// root may mount.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at) : m_at(at) {
        fs::create_directories(at);
        if (::geteuid() != 0) {
            m_why = "mounting a small tmpfs needs root";
        } else if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") != 0) {
            m_why = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
        } else {
            m_mounted = true;
        }
    }
    ~SmallDisk() {
        if (m_mounted) {
            ::umount2(m_at.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& WhyNot() const { return m_why; }

    // Takes every free block but `leave` bytes with a file of its own.
    void Fill(off_t leave = 0) {
        const int fd = ::open((m_at / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        off_t size = 0;
        for (ssize_t n = 0; (n = ::write(fd, block.data(), block.size())) > 0;) {
            size += n;
        }
        EXPECT_EQ(::ftruncate(fd, std::max<off_t>(0, size - leave)), 0);
        ::close(fd);
    }
    void Free() { fs::remove(m_at / "filler"); }
    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_at.c_str(), "tmpfs", flags, "size=1m") == 0;
    }

private:
    fs::path m_at;
    bool m_mounted = false;
    std::string m_why;
};

class SaveFaultTest : public ::testing::Test {
protected:
    engine_test::TempDir m_dir;
    const fs::path m_file = m_dir / "prefs.sqlite3";
};

#define REQUIRE_SMALL_DISK(disk)                                 \
    if (!(disk).Mounted()) {                                     \
        std::cout << "[  SKIPPED ] " << (disk).WhyNot() << '\n'; \
        GTEST_SKIP() << (disk).WhyNot();                         \
    }

// The log is made at its full size when the save opens, and turns then overwrite it in place;
// a disk too full for that room leaves the log to grow with every turn, which a full disk
// stops.
constexpr off_t kLessThanTheLogsRoom = 200 * 1024;

// Once the log has its room, a full disk costs no turn: every turn is saved and nothing is told.
TEST_F(SaveFaultTest, AFullDiskAfterTheLogHasItsRoomStillSavesEveryTurn) {
    SmallDisk disk(m_dir / "disk");
    REQUIRE_SMALL_DISK(disk);
    const fs::path file = m_dir / "disk" / "prefs.sqlite3";
    CliProcess game(Args(file));
    ASSERT_TRUE(game.Started());
    PlayTurn(game);
    disk.Fill();
    json last;
    for (int turn = 0; turn < 3; ++turn) {
        last = PlayTurn(game);
        EXPECT_EQ(MessageOf(last), "") << last["message"];
    }
    const auto prefs = Ask(game, "prefs\n");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(PiecesOfRecord(prefs->value("Checkerboard", "")), PiecesOfDump(last));
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
}

// Told at once, kept in memory, nothing on disk lost, saved again at the next turn.
TEST_F(SaveFaultTest, AFullDiskIsToldAtOnceAndTheNextTurnSavesAgain) {
    SmallDisk disk(m_dir / "disk");
    REQUIRE_SMALL_DISK(disk);
    const fs::path file = m_dir / "disk" / "prefs.sqlite3";
    disk.Fill(kLessThanTheLogsRoom);
    CliProcess game(Args(file));
    ASSERT_TRUE(game.Started());
    const json saved = PlayTurn(game);
    disk.Fill();
    const json lost = PlayTurn(game);
    EXPECT_NE(MessageOf(lost).find(kDiskFull), std::string::npos) << lost["message"];
    const auto prefs = Ask(game, "prefs\n");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(PiecesOfRecord(prefs->value("Checkerboard", "")), PiecesOfDump(saved))
        << "the file still holds the last turn that was saved, whole";
    EXPECT_NE(PiecesOfDump(lost), PiecesOfDump(saved)) << "the game went on in memory";

    disk.Free();
    const json again = PlayTurn(game);
    EXPECT_NE(MessageOf(again).find(kSavingAgain), std::string::npos) << again["message"];
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_EQ(PiecesOfRecord(SavedBoard(file)), PiecesOfDump(again));
}

TEST_F(SaveFaultTest, ATurnThatCouldNotBeSavedIsSavedOnQuit) {
    SmallDisk disk(m_dir / "disk");
    REQUIRE_SMALL_DISK(disk);
    const fs::path file = m_dir / "disk" / "prefs.sqlite3";
    disk.Fill(kLessThanTheLogsRoom);
    CliProcess game(Args(file));
    ASSERT_TRUE(game.Started());
    PlayTurn(game);
    disk.Fill();
    const json lost = PlayTurn(game);
    disk.Free();
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_EQ(PiecesOfRecord(SavedBoard(file)), PiecesOfDump(lost));
}

// As root a mode of 0444 stops nobody, so the file system itself is made read-only there.
TEST_F(SaveFaultTest, AReadOnlySaveIsToldAndLeftAsItIs) {
    std::optional<SmallDisk> disk;
    fs::path file = m_file;
    if (::geteuid() == 0) {
        disk.emplace(m_dir / "disk");
        REQUIRE_SMALL_DISK(*disk);
        file = m_dir / "disk" / "prefs.sqlite3";
    }
    LayDownSave(file, 1);
    const std::string before = Bytes(file);
    if (disk) {
        ASSERT_TRUE(disk->SetReadOnly(true)) << std::strerror(errno);
    } else {
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    }
    CliProcess game(Args(file));
    ASSERT_TRUE(game.Started());
    const json turn = PlayTurn(game);
    EXPECT_NE(MessageOf(turn).find(kReadOnly), std::string::npos) << turn;
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
    if (disk) {
        disk->SetReadOnly(false);
    }
    EXPECT_EQ(Bytes(file), before);
}

// One damaged record and no room for the copy: the save stays whole and no empty copy lies
// beside it.
TEST_F(SaveFaultTest, ADamagedSaveThatCannotBeCopiedIsNotCleared) {
    SmallDisk disk(m_dir / "disk");
    REQUIRE_SMALL_DISK(disk);
    const fs::path file = m_dir / "disk" / "prefs.sqlite3";
    LayDownSave(file, 2);
    // A save larger than the room left, which still holds the store's own shared memory.
    Sql(file,
        "UPDATE prefs SET text_value = '12,x' WHERE key = 'BaseData';"
        "INSERT INTO prefs VALUES('Notes', 2, NULL, printf('%.300000c', 'n'))");
    const std::string board = SavedBoard(file);
    disk.Fill(100 * 1024);
    CliProcess game(Args(file));
    ASSERT_TRUE(game.Started());
    const auto start = Ask(game, "dump\n");
    ASSERT_TRUE(start);
    EXPECT_NE(MessageOf(*start).find(kPlayingWithoutSave), std::string::npos) << *start;
    EXPECT_EQ(start->at("score"), 0) << "a new game is played";
    PlayTurn(game);
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
    disk.Free();
    EXPECT_EQ(SavedBoard(file), board);
    for (const auto& entry : fs::directory_iterator(m_dir / "disk")) {
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
            << entry.path();
    }
}

struct VersionCase {
    std::string stored;
    bool cleared;
};

class SaveVersionTest : public SaveFaultTest, public ::testing::WithParamInterface<VersionCase> {};

// Another version is cleared only after a copy is kept, and a version is compared whole.
TEST_P(SaveVersionTest, IsClearedOnlyAfterACopyIsKept) {
    LayDownSave(m_file, 2);
    const std::string board = SavedBoard(m_file);
    Sql(m_file, "UPDATE prefs SET int_value = " + GetParam().stored + " WHERE key = 'Version'");
    const auto run = testing::RunCli(Args(m_file), "dump\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
            copies.push_back(entry.path());
        }
    }
    if (!GetParam().cleared) {
        EXPECT_TRUE(copies.empty());
        EXPECT_EQ(SavedBoard(m_file), board);
        return;
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(SavedBoard(copies[0]), board) << "the copy holds the whole save";
    EXPECT_EQ(SavedBoard(m_file), "") << "a new game was laid down";
    const std::string log = run.Json().at(0).at("log").dump();
    EXPECT_NE(log.find("\\\"Version\\\""), std::string::npos) << log;
    EXPECT_NE(log.find(copies[0].string()), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Versions, SaveVersionTest,
                         ::testing::Values(VersionCase{"1", false}, VersionCase{"2", true},
                                           VersionCase{"1099511627776", true},  // 2^40
                                           VersionCase{"4294967297", true},     // 2^32 + 1
                                           VersionCase{"-1", true}));

// A second copy of the game is refused on the same file by any name.
TEST_F(SaveFaultTest, LinksDoNotOpenASecondCopyOnOneSave) {
    LayDownSave(m_file, 1);
    fs::create_symlink(m_file, m_dir / "symbolic.sqlite3");
    CliProcess first(Args(m_file));
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(Ask(first, "dump\n"));
    fs::create_hard_link(m_file, m_dir / "hard.sqlite3");
    for (const char* name : {"prefs.sqlite3", "symbolic.sqlite3", "hard.sqlite3"}) {
        const auto second = testing::RunCli(Args(m_dir / name), "dump\n");
        EXPECT_EQ(second.exitCode, 1) << name;
        EXPECT_NE(second.err.find("in use by another running copy"), std::string::npos)
            << second.err;
    }
    first.Send("quit\n");
    EXPECT_EQ(first.Wait(), 0);
}

// The journal of the last turns is named after the path the save was opened by, so a save
// with a second name could lose turns to a crash; it is refused and left as it is.
TEST_F(SaveFaultTest, ASaveWithASecondHardLinkIsRefusedWithTheReason) {
    LayDownSave(m_file, 1);
    fs::create_hard_link(m_file, m_dir / "hard.sqlite3");
    const std::string before = Bytes(m_file);
    for (const char* name : {"prefs.sqlite3", "hard.sqlite3"}) {
        const auto run = testing::RunCli(Args(m_dir / name), "dump\n");
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_NE(run.err.find("has 2 names (hard links)"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Bytes(m_file), before);
    fs::remove(m_dir / "hard.sqlite3");
    EXPECT_EQ(testing::RunCli(Args(m_file), "dump\n").exitCode, 0) << "one name is fine again";
}

std::int64_t ApplicationId(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &query, nullptr);
    const std::int64_t id = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return id;
}

// Damage that only the full check finds: a key in the index that no longer matches its row.
void DamageTheKeyIndex(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage FROM sqlite_master WHERE name LIKE 'sqlite_autoindex_%'",
                       -1, &query, nullptr);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    const int page = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::string bytes = Bytes(file);
    const std::size_t start = static_cast<std::size_t>(page - 1) * 4096;
    const std::size_t at = bytes.find("HasData", start);
    ASSERT_LT(at, start + 4096) << "the key is on the index page";
    bytes[at + 6] = 'b';  // "HasDatb" keeps the index in order
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A save whose index is damaged, or whose schema is not ours while it carries our mark, is set
// aside, the player is told, and a new game starts beside the kept copy.
TEST_F(SaveFaultTest, DamageFoundAtOpenIsSetAsideAndTold) {
    const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
        {"index", DamageTheKeyIndex},
        {"schema", [](const fs::path& file) { Sql(file, "ALTER TABLE prefs RENAME TO prefz"); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
            fs::remove(entry.path());
        }
        LayDownSave(m_file, 2);
        EXPECT_EQ(ApplicationId(m_file), 0x48584D47) << "the save carries the game's mark";
        damage(m_file);
        CliProcess game(Args(m_file));
        ASSERT_TRUE(game.Started());
        const auto start = Ask(game, "dump\n");
        ASSERT_TRUE(start);
        EXPECT_NE(MessageOf(*start).find("A copy of it is kept"), std::string::npos) << *start;
        EXPECT_EQ(start->at("score"), 0) << "a new game is played";
        game.Send("quit\n");
        EXPECT_EQ(game.Wait(), 0);
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
            const std::string file = entry.path().filename().string();
            kept += file.find(".damaged-") != std::string::npos &&
                    file.find("-wal") == std::string::npos &&
                    file.find("-shm") == std::string::npos;
        }
        EXPECT_EQ(kept, 1);
    }
}

struct ForeignCase {
    const char* name;
    const char* sql;
    const char* reason;
};

class ForeignDatabaseTest : public SaveFaultTest,
                            public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignDatabaseTest, IsNotUsedAsTheSaveAndIsLeftAlone) {
    Sql(m_file, GetParam().sql);
    const std::string before = Bytes(m_file);
    const auto run = testing::RunCli(Args(m_file), "dump\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(m_file.string() + " is not a saved game"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_EQ(Bytes(m_file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Databases, ForeignDatabaseTest,
    ::testing::Values(
        ForeignCase{"OtherTable", "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('x')",
                    "the table \"notes\""},
        ForeignCase{"OursBesideAnother",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT "
                    "NULL, int_value INTEGER, text_value TEXT); CREATE TABLE t(x)",
                    "the table \"t\""},
        ForeignCase{"OtherColumns", "CREATE TABLE prefs(key TEXT, value TEXT)", "other columns"},
        ForeignCase{"AnotherProgramsMark", "PRAGMA application_id=1234",
                    "carries the application id 1234 of another program"}),
    [](const auto& param) { return std::string(param.param.name); });

struct HostileCase {
    const char* name;
    std::vector<std::string> extra;  // options for the driver
    const char* logged;              // what a log line names; empty: no line is required
};

class HostileValueTest : public ::testing::TestWithParam<HostileCase> {};

// Values that no game writes play on without overflow (the sanitizer build checks) and are
// named in the log; the game goes on and saves sound values.
TEST_P(HostileValueTest, PlaysOnWithSoundValues) {
    auto args = testing::TestArgs(GetParam().extra);
    args.insert(args.end(), {"--pref-int", "HasData=1", "--pref-int", "Version=1"});
    std::string script;
    for (int tag = 1; tag <= 12; ++tag) {
        script += "tap " + std::to_string(tag) + "\nsettle\n";
    }
    const auto run = testing::RunCli(args, "dump\n" + script + "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = run.Json();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_GE(dumps[1].at("score").get<std::int64_t>(), 0);
    if (*GetParam().logged != '\0') {
        EXPECT_NE(dumps[0].at("log").dump().find(GetParam().logged), std::string::npos)
            << dumps[0].at("log");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileValueTest,
    ::testing::Values(
        HostileCase{"ScoreNearTheTop", {"--pref", "BaseData=2147483600,0,605,1"}, ""},
        HostileCase{"NegativeScore", {"--pref", "BaseData=-5,0"}, "the score -5"},
        HostileCase{"LibraryCounts",
                    {"--pref", "BaseData=0,0,605,-5,606,2147483647"},
                    "count of item 605 -5"},
        HostileCase{"PlainPieceInTheLibrary", {"--pref", "BaseData=0,0,101,3"}, "library item 101"},
        HostileCase{"CoefficientAtTheTop",
                    {"--pref", "Checkerboard=1,0,0,2147483647;2,0,0,0;3,0,0,100,9"},
                    "cell 1 coefficient 2147483647"},
        HostileCase{"CountersAtTheTop",
                    {"--pref", "Statis=2147483647;2147483647;2147483647;101,2147483647;;"},
                    ""},
        HostileCase{"NegativeCounters", {"--pref", "Statis=-1;0;0;;;"}, "reward views -1"},
        HostileCase{"RescueFlagTwo", {"--pref", "Advert=2"}, "rescue flag 2"},
        HostileCase{"StampAtTheBottom",
                    {"--pref", "AddStepTime=-9223372036854775808"},
                    "seconds -9223372036854775808"},
        HostileCase{"ClockFarAhead", {"--now", "1e19"}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hexmerge
