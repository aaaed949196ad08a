// Tests of the preferences stores: values, batches, locking, refused files and crash safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SlotPreferences.h"
#include "support/LoggedErrors.h"

namespace {

using hexmerge::testing::LoggedErrors;

using engine::PreferencesBatch;
using engine::PreferencesStore;
using engine_test::TempDir;

// Checks the behaviour shared by three preferences stores (memory, SQLite file and slot), then the
// SQLite store's files, and last the process-wide store. The shared tests get their store from the
// fixture; the others open one in a TempDir of their own and must close it before opening the file
// again, since a file in use is refused. OpenOrFail records a failure but still returns null, so
// tests assert on the pointer. Crash and write-failure tests run in a forked child, which answers
// through its exit code because assertions made there would not reach the parent.
std::unique_ptr<PreferencesStore> OpenOrFail(const std::filesystem::path& file) {
    std::string error;
    auto store = engine::OpenDurablePreferences(file, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Keeps the order in which Entries() lists the keys, so a comparison checks order as well as
// content.
std::vector<std::string> KeysOf(const PreferencesStore& store) {
    std::vector<std::string> keys;
    for (const auto& entry : store.Entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

// ---------------------------------------------------------------------------------------------
// Behaviour every store shares

struct StoreKind {
    // Becomes the ending of the test's name, so it has to be made of characters that GoogleTest
    // accepts there.
    const char* name;
    // Gets the test's directory so that a store with a file has somewhere to put it; the memory
    // store ignores it.
    std::function<std::unique_ptr<PreferencesStore>(const TempDir&)> open;
};

// Gives each test a fresh store of the kind under test.
class PreferencesStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        m_store = GetParam().open(m_dir);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies use m_store
        // without checking it.
        ASSERT_NE(m_store, nullptr);
    }

    // Declared before the store, so it is destroyed after it: the store closes its file before the
    // directory goes.
    TempDir m_dir;
    std::unique_ptr<PreferencesStore> m_store;
};

TEST_P(PreferencesStoreTest, AbsentKeysAnswerTheDefaults) {
    EXPECT_FALSE(m_store->HasKey("Version"));
    EXPECT_EQ(m_store->GetInt("Version"), 0);
    EXPECT_EQ(m_store->GetInt("Version", 7), 7);
    EXPECT_EQ(m_store->GetString("BaseData"), "");
    EXPECT_EQ(m_store->GetString("BaseData", "1,2"), "1,2");
    // Asking for a key, with or without a default, must not create it.
    EXPECT_TRUE(m_store->Entries().empty());
}

// Reading a key as the other kind gives the caller's default and never a converted value. Writing
// the other kind replaces both the value and its kind.
TEST_P(PreferencesStoreTest, KeyHoldsOneKindAndTheOtherKindReadsAsDefault) {
    m_store->SetInt("MusicSwitch", 1);
    m_store->SetString("Checkerboard", "");
    EXPECT_TRUE(m_store->HasKey("MusicSwitch"));
    EXPECT_EQ(m_store->GetInt("MusicSwitch", 5), 1);
    EXPECT_EQ(m_store->GetString("MusicSwitch", "none"), "none");
    EXPECT_TRUE(m_store->HasKey("Checkerboard"));
    // A stored empty string is a value, so the default none must not come back. The same goes for
    // a stored 0 further down.
    EXPECT_EQ(m_store->GetString("Checkerboard", "none"), "");
    EXPECT_EQ(m_store->GetInt("Checkerboard", 5), 5);

    m_store->SetString("MusicSwitch", "on");
    EXPECT_EQ(m_store->GetString("MusicSwitch"), "on");
    EXPECT_EQ(m_store->GetInt("MusicSwitch", -1), -1);
    m_store->SetInt("Checkerboard", 0);
    EXPECT_EQ(m_store->GetInt("Checkerboard", -1), 0);
    EXPECT_EQ(m_store->GetString("Checkerboard", "none"), "none");
}

TEST_P(PreferencesStoreTest, ValuesComeBackExactly) {
    // The length is passed because the zero byte would otherwise end the text after its first
    // letter. It counts 6 bytes up to the comma, 3 for the one multi-byte character and 1 for the
    // newline.
    const std::string binary("a\0b;c,\xe6\x9c\xaa\n", 10);
    const std::string longText(5000, 'x');
    m_store->SetInt("min", INT_MIN);
    m_store->SetInt("max", INT_MAX);
    m_store->SetString("binary", binary);
    m_store->SetString("long", longText);
    // The empty string is a key like any other.
    m_store->SetString("", "empty key");
    m_store->SetInt("max", INT_MAX - 1);

    EXPECT_EQ(m_store->GetInt("min"), INT_MIN);
    EXPECT_EQ(m_store->GetInt("max"), INT_MAX - 1);
    EXPECT_EQ(m_store->GetString("binary"), binary);
    EXPECT_EQ(m_store->GetString("long"), longText);
    EXPECT_EQ(m_store->GetString(""), "empty key");
    // Seven writes would be too many: max was written twice and counts once, leaving min, max,
    // binary, long and the empty key.
    EXPECT_EQ(m_store->Entries().size(), 5u);
}

TEST_P(PreferencesStoreTest, DeleteKeyRemovesOnlyThatKey) {
    m_store->SetInt("Step", 3);
    m_store->SetString("Statis", "1,2");
    m_store->DeleteKey("Step");
    // Deleting a key that was never written does nothing and is no error.
    m_store->DeleteKey("NeverWritten");
    EXPECT_FALSE(m_store->HasKey("Step"));
    EXPECT_EQ(m_store->GetInt("Step", -1), -1);
    EXPECT_EQ(m_store->GetString("Statis"), "1,2");
    EXPECT_EQ(KeysOf(*m_store), std::vector<std::string>{"Statis"});
}

TEST_P(PreferencesStoreTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    m_store->SetInt("a", 1);
    m_store->SetString("b", "2");
    m_store->DeleteAll();
    EXPECT_TRUE(m_store->Entries().empty());
    EXPECT_FALSE(m_store->HasKey("a"));
    // Writing after the deletion shows that the store was emptied and not closed.
    m_store->SetInt("a", 3);
    EXPECT_EQ(m_store->GetInt("a"), 3);
}

TEST_P(PreferencesStoreTest, EntriesAreOrderedByKeyBytes) {
    // Written out of order on purpose. The bytes compare as unsigned values: B is 0x42, _ is 0x5F,
    // a is 0x61 and the accented letter starts with 0xC3. As signed values that last one would
    // come first.
    for (const char* key : {"b", "\xc3\xa9", "a2", "B", "a", "_"}) {
        m_store->SetString(key, std::string("v") + key);
    }
    // Changes the kind of an existing key; it must keep its place in the order and not add a
    // seventh entry.
    m_store->SetInt("a2", 22);

    const auto entries = m_store->Entries();
    EXPECT_EQ(KeysOf(*m_store), (std::vector<std::string>{"B", "_", "a", "a2", "b", "\xc3\xa9"}));
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_FALSE(entries[0].isInt);
    EXPECT_EQ(entries[0].text, "vB");
    // The fourth entry is a2. It now holds a number, and the text from its first write must be
    // gone.
    EXPECT_TRUE(entries[3].isInt);
    EXPECT_EQ(entries[3].intValue, 22);
    EXPECT_EQ(entries[3].text, "");
}

// Reads inside a batch must see the writes made so far, at either depth, and the end of the inner
// batch must neither drop them nor close the outer one.
TEST_P(PreferencesStoreTest, NestedBatchesSeeTheirWritesAndKeepThemWhenDone) {
    m_store->SetInt("Step", 1);
    {
        PreferencesBatch outer(*m_store);
        m_store->SetString("BaseData", "10,20");
        {
            PreferencesBatch inner(*m_store);
            m_store->SetInt("Step", 2);
            // Deleting an absent key must not upset the open batch.
            m_store->DeleteKey("Gone");
            EXPECT_EQ(m_store->GetString("BaseData"), "10,20");
        }
        m_store->SetString("Checkerboard", "1;2");
        EXPECT_EQ(m_store->GetInt("Step"), 2);
    }
    EXPECT_EQ(m_store->GetInt("Step"), 2);
    EXPECT_EQ(m_store->GetString("BaseData"), "10,20");
    EXPECT_EQ(KeysOf(*m_store), (std::vector<std::string>{"BaseData", "Checkerboard", "Step"}));

    // A new batch must work after the nested pair has ended. It closes on leaving the test body,
    // while the fixture still holds the store.
    PreferencesBatch again(*m_store);
    m_store->SetInt("Step", 3);
    EXPECT_EQ(m_store->GetInt("Step"), 3);
}

TEST_P(PreferencesStoreTest, DeleteAllInsideABatch) {
    m_store->SetInt("keep", 1);
    {
        PreferencesBatch batch(*m_store);
        // Order inside a batch counts: the write that follows the deletion has to survive it.
        m_store->DeleteAll();
        m_store->SetInt("fresh", 2);
    }
    EXPECT_EQ(KeysOf(*m_store), std::vector<std::string>{"fresh"});
}

// Runs the shared tests once for each store. A new kind of store joins them by being added here.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesStoreTest,
    testing::Values(
        StoreKind{"Memory", [](const TempDir&) { return engine::MakeMemoryPreferences(); }},
        StoreKind{"Sqlite", [](const TempDir& dir) { return OpenOrFail(dir / "prefs.sqlite3"); }},
        StoreKind{
            "Slot",
            [](const TempDir& dir) {
                return engine::OpenSlotPreferences(engine::MakeFileSlot(dir / "prefs.txt")).store;
            }}),
    [](const testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// The SQLite store's file

TEST(SqlitePreferencesTest, DataSurvivesCloseAndReopen) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        // The block closes the store before the file is opened again; a store still alive would
        // make the second open fail.
        auto store = OpenOrFail(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("Version", 1);
        store->SetString("BaseData", "5,0,1");
        store->SetInt("Removed", 9);
        store->DeleteKey("Removed");
        // Declared after the store, so it ends first: its write is committed while the store is
        // still open.
        PreferencesBatch batch(*store);
        store->SetString("Step", "30");
    }
    auto reopened = OpenOrFail(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Version"), 1);
    EXPECT_EQ(reopened->GetString("BaseData"), "5,0,1");
    EXPECT_EQ(reopened->GetString("Step"), "30");
    EXPECT_FALSE(reopened->HasKey("Removed"));
}

// The frames of the log that belong to its current run: those carrying the header's salt.
struct LogFrames {
    std::uintmax_t fileSize = 0;
    // One frame holds one page of the database.
    int frames = 0;
    // Counts the frames that end a transaction.
    int commits = 0;
};

// Reads four bytes with the highest first, so 00 00 10 00 gives 4096. The caller must make sure
// that four bytes are there. The cast stops a byte above 0x7F from being sign-extended over the
// others.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Walks SQLite's write-ahead log: a header of 32 bytes, then frames made of a 24-byte header and
// one page. It reads the file directly, so the counts can be taken while the store is open.
LogFrames ReadLog(const std::filesystem::path& log) {
    std::ifstream in(log, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    LogFrames result;
    result.fileSize = bytes.size();
    // Too short for a header. A log that does not exist reads as no bytes and also ends here, with
    // its counts at zero.
    if (bytes.size() < 32) {
        return result;
    }
    const std::size_t pageSize = BigEndian(bytes, 8);
    const std::uint32_t salts[] = {BigEndian(bytes, 16), BigEndian(bytes, 20)};
    // A frame counts only if it lies wholly in the file. With pages of 4096 bytes the first one
    // runs from byte 32 up to 4152.
    for (std::size_t at = 32; at + 24 + pageSize <= bytes.size(); at += 24 + pageSize) {
        // When the log starts again from its beginning, it gets new salts and overwrites the old
        // frames one by one. The first frame with other salts is therefore a leftover, and so is
        // whatever follows it.
        if (BigEndian(bytes, at + 8) != salts[0] || BigEndian(bytes, at + 12) != salts[1]) {
            break;
        }
        ++result.frames;
        // This field of the frame header is zero unless the frame ends a transaction, so the
        // comparison adds 1 for each commit.
        result.commits += BigEndian(bytes, at + 4) != 0;
    }
    return result;
}

// A turn rewrites records that exist already: each commit is one page of the log, and the log
// file keeps the size it was given at open, through a checkpoint too, so a sync never has to
// write a new file size.
TEST(SqlitePreferencesTest, ATurnOfUpdatesIsOneLogPageAndTheLogNeverGrows) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    const char* keys[] = {"BaseData", "NewAndSavePiece", "Checkerboard", "Step"};
    // Writes the four records in one batch, so that a turn is a single commit. The letter depends
    // on the turn, so neighbouring turns change each record while its length stays at 120 bytes.
    const auto writeTurn = [&](int turn) {
        PreferencesBatch batch(*store);
        for (const char* key : keys) {
            store->SetString(key, std::string(120, 'a' + static_cast<char>(turn % 26)));
        }
    };
    // The first turn creates the records. The counts start after it, so they cover updates alone.
    writeTurn(0);
    const LogFrames start = ReadLog(dir / "prefs.sqlite3-wal");
    // An empty or absent log would make the later comparison of sizes prove nothing.
    ASSERT_GT(start.fileSize, 0u);
    constexpr int kTurns = 40;
    for (int turn = 1; turn <= kTurns; ++turn) {
        writeTurn(turn);
    }
    const LogFrames after = ReadLog(dir / "prefs.sqlite3-wal");
    EXPECT_EQ(after.commits - start.commits, kTurns);
    EXPECT_EQ(after.frames - start.frames, kTurns) << "one page a turn";
    // Repeats the last turn's values, so the number of frames must stay as it was.
    writeTurn(kTurns);
    EXPECT_EQ(ReadLog(dir / "prefs.sqlite3-wal").frames, after.frames)
        << "records that hold their value already are not written again";
    for (int turn = 1; turn <= 300; ++turn) {  // past a checkpoint
        writeTurn(turn);
    }
    // Only the size is compared here, because the frame count starts afresh when the log is
    // reused.
    EXPECT_EQ(ReadLog(dir / "prefs.sqlite3-wal").fileSize, start.fileSize);
    store.reset();
    auto reopened = OpenOrFail(file);
    ASSERT_NE(reopened, nullptr);
    // 300 % 26 is 14, so the last turn wrote the letter o.
    EXPECT_EQ(reopened->GetString("Step"), std::string(120, 'a' + 300 % 26));
}

TEST(SqlitePreferencesTest, OpenCreatesMissingDirectories) {
    TempDir dir;
    // Neither of the two folders exists yet, so both have to be made.
    const auto file = dir / "deep/er/prefs.sqlite3";
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(SqlitePreferencesTest, SecondOpenWhileTheFirstLivesIsRefused) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    auto first = OpenOrFail(file);
    ASSERT_NE(first, nullptr);
    first->SetInt("owner", 1);

    std::string error;
    EXPECT_EQ(engine::OpenDurablePreferences(file, &error), nullptr);
    EXPECT_EQ(error, file.string() + " is in use by another running copy of the game");
    // The refused attempt must leave the first store working and its data in place.
    EXPECT_EQ(first->GetInt("owner"), 1);

    // Closing the first store releases the file, so the next open succeeds and sees its data.
    first.reset();
    auto second = OpenOrFail(file);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetInt("owner"), 1);
}

TEST(SqlitePreferencesTest, AnotherProcessIsRefusedToo) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    auto first = OpenOrFail(file);
    ASSERT_NE(first, nullptr);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so no destructors run in it: its copies of the store and the
    // directory neither close the store nor delete the files that the parent still uses.
    if (child == 0) {
        std::string error;
        const bool refused = engine::OpenDurablePreferences(file, &error) == nullptr &&
                             error.find("is in use by another running copy") != std::string::npos;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this comes before the status is
    // checked.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Writes a file that the store must refuse; answers its path.
using DamageMaker = std::function<std::filesystem::path(const TempDir&)>;

// One unusable path: how to make it and which reason the error has to give.
struct RefusedFileCase {
    const char* name;
    DamageMaker make;
    const char* reason;
};

// Writes 200 lines of 57 bytes, 11400 in all. The file is longer than a page of 4096 bytes, so it
// must be refused for its content and not for being short.
std::filesystem::path WriteGarbage(const TempDir& dir) {
    const auto file = dir / "garbage.sqlite3";
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 200; ++i) {
        out << "this is a saved game from somewhere else, not a database\n";
    }
    return file;
}

// A real store whose table pages were overwritten after it was closed.
std::filesystem::path WriteDamagedDatabase(const TempDir& dir) {
    const auto file = dir / "damaged.sqlite3";
    {
        // The block ends the batch and closes the store, so the records are in the file before it
        // is damaged. 300 values of 100 bytes reach well past the range overwritten below.
        auto store = OpenOrFail(file);
        PreferencesBatch batch(*store);
        for (int i = 0; i < 300; ++i) {
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // Opening for both reading and writing keeps the existing content; an output stream alone
    // would empty the file.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // Leaves the first 4096 bytes, with the database header, untouched. The file is still
    // recognised as SQLite, so the refusal has to speak of damage and not of a foreign file.
    out.seekp(4096);
    // Covers bytes 4096 to 16383.
    const std::string junk(4096 * 3, '\xff');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    return file;
}

class SqliteRefusedFileTest : public testing::TestWithParam<RefusedFileCase> {};

TEST_P(SqliteRefusedFileTest, OpenFailsNamingTheFileAndTheReason) {
    TempDir dir;
    const auto file = GetParam().make(dir);
    std::string error;
    EXPECT_EQ(engine::OpenDurablePreferences(file, &error), nullptr);
    // The message must name the file as well as the reason, so a player can tell which save is
    // meant.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteRefusedFileTest,
    testing::Values(RefusedFileCase{"Garbage", WriteGarbage, "not an SQLite database"},
                    RefusedFileCase{"ShorterThanAPage",
                                    [](const TempDir& dir) {
                                        // The temporary stream closes with the statement, leaving
                                        // a file of one byte.
                                        std::ofstream(dir / "short") << "x";
                                        return dir / "short";
                                    },
                                    "not an SQLite database"},
                    RefusedFileCase{"Damaged", WriteDamagedDatabase, "damaged"},
                    RefusedFileCase{"Directory",
                                    [](const TempDir& dir) {
                                        std::filesystem::create_directory(dir / "dir.sqlite3");
                                        return dir / "dir.sqlite3";
                                    },
                                    "Cannot open the preferences file"}),
    [](const testing::TestParamInfo<RefusedFileCase>& param) {
        return std::string(param.param.name);
    });

// Runs `work` in a child process that ends abruptly (no destructors, no close), as a crash
// would; answers the child's exit code.
int RunAndVanish(const std::function<int()>& work) {
    // The child works on a copy of the parent's memory. It can read what `work` captured by
    // reference, but its changes there never reach the parent; results come back through the exit
    // code or through files and pipes.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(work());
    }
    int status = 0;
    // A failed fork or wait and a child killed by a signal all give -1, which no child here
    // returns on purpose.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The journal lives beside the save, so a folder that cannot be written is named in the
// refusal. Root writes anywhere, so as root the store is opened by a child that has given root
// up.
TEST(SqlitePreferencesTest, AFolderThatCannotBeWrittenIsNamed) {
    TempDir dir;
    const auto folder = dir / "locked";
    std::filesystem::create_directory(folder);
    const auto file = folder / "prefs.sqlite3";
    // The file exists beforehand and may be written by anyone, so the folder's permissions are the
    // one obstacle left.
    std::ofstream(file).close();
    std::filesystem::permissions(file, std::filesystem::perms::all);
    // Read and execute without write: the folder can be entered and listed, but no new file can be
    // made in it.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The exit code has no room for a message, so the child sends its error text through this
    // pipe.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int exitCode = RunAndVanish([&] {
        ::close(pipeFds[0]);
        constexpr uid_t kNobody = 65534;
        // The group has to change first: once the process has given up root as its user, it may no
        // longer change its group.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            return 3;
        }
        std::string error;
        auto store = engine::OpenDurablePreferences(file, &error);
        // The parent reads only after the child has ended, so the text must fit the pipe's buffer
        // or the two would wait for each other. Error messages are far shorter than that.
        const ssize_t written = ::write(pipeFds[1], error.data(), error.size());
        return store == nullptr && written == static_cast<ssize_t>(error.size()) ? 0 : 2;
    });
    ::close(pipeFds[1]);
    std::string error;
    char buffer[512];
    // Reads until the end of the pipe. The end is seen only because the parent has closed its own
    // writing end as well; otherwise read would wait for ever.
    for (ssize_t n = 0; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    // Done before any assertion can leave the test, so that the directory can be cleaned up.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // Status 2 means that the store opened or the text was not fully sent, and 3 that root could
    // not be given up.
    ASSERT_EQ(exitCode, 0) << error;
    EXPECT_NE(error.find("the folder " + folder.string() + " cannot be written"), std::string::npos)
        << error;
}

TEST(SqlitePreferencesTest, CommittedWritesSurviveAnAbruptExitAndOpenBatchesDoNot) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    const int exitCode = RunAndVanish([&] {
        std::string error;
        auto store = engine::OpenDurablePreferences(file, &error);
        if (!store) {
            return 2;
        }
        // Outside a batch, a write is committed at once.
        store->SetString("Single", "kept");
        // The inner batch commits nothing by itself; the second EndBatch commits both keys
        // together.
        store->BeginBatch();
        store->SetString("Committed", "kept");
        store->BeginBatch();
        store->SetInt("CommittedInner", 1);
        store->EndBatch();
        store->EndBatch();
        store->BeginBatch();
        store->SetString("Uncommitted", "lost");
        store->BeginBatch();
        // The end of the inner batch must not make this permanent while the outer one is open, so
        // the parent has to find the earlier value, kept.
        store->SetString("Single", "overwritten in a lost batch");
        store->EndBatch();
        // The outer batch never ends: the process dies with it open.
        store.release();
        // Because the pointer was released, leaving the function does not destroy the store. An
        // ordinary close would hide what an abrupt exit does to an open batch.
        return 0;
    });
    ASSERT_EQ(exitCode, 0);

    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("Single"), "kept");
    EXPECT_EQ(store->GetString("Committed"), "kept");
    EXPECT_EQ(store->GetInt("CommittedInner"), 1);
    EXPECT_FALSE(store->HasKey("Uncommitted"));
}

TEST(SqlitePreferencesTest, FailedWriteIsLoggedAndTheStoreStaysUsable) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    // The child lowers its own file size limit, which makes writes fail as on a full disk.
    const int exitCode = RunAndVanish([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // A write past the file size limit normally kills the process with SIGXFSZ. With the
        // signal ignored, the write returns an error that the store has to deal with.
        std::string error;
        auto store = engine::OpenDurablePreferences(file, &error);
        if (!store) {
            return 2;
        }
        store->SetInt("Before", 1);
        // Gathers the error lines from here on. The exit codes tell the stages apart: 3 for the
        // single write, 4 for the batch and 5 for the writes after recovery.
        LoggedErrors errors;
        rlimit normal{};
        ::getrlimit(RLIMIT_FSIZE, &normal);
        rlimit tight = normal;
        // Lowers the soft limit alone, which a process may raise again up to its hard limit. At
        // 256 KiB, the 4 MiB values below are 16 times too large.
        tight.rlim_cur = 256 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &tight);

        store->SetString("Huge", std::string(4 * 1024 * 1024, 'h'));
        // The single failed write must give exactly one error line, naming both the key and the
        // file.
        if (errors.lines.size() != 1 || errors.lines[0].find("\"Huge\"") == std::string::npos ||
            errors.lines[0].find(file.string()) == std::string::npos) {
            return 3;
        }
        {
            // Within a batch the small write comes first and the huge one fails after it, so the
            // store has to recover with a batch open.
            PreferencesBatch batch(*store);
            store->SetInt("InFailedBatch", 1);
            store->SetString("HugeInBatch", std::string(4 * 1024 * 1024, 'b'));
        }
        // A failed write must leave no trace of its key and must not harm what was committed
        // earlier.
        if (errors.lines.size() < 2 || store->HasKey("Huge") || store->GetInt("Before") != 1) {
            return 4;
        }

        ::setrlimit(RLIMIT_FSIZE, &normal);
        // Taken after the limit is lifted: from here on, a new error line would mean that the
        // failure still affects the store.
        const std::size_t errorsBefore = errors.lines.size();
        store->SetInt("After", 2);
        {
            PreferencesBatch batch(*store);
            store->SetInt("AfterBatch", 3);
        }
        if (errors.lines.size() != errorsBefore || store->GetInt("After") != 2) {
            return 5;
        }
        store.reset();
        return 0;
    });
    ASSERT_EQ(exitCode, 0);

    // Opening the file again in the parent proves that these values reached the disk and were not
    // just held in the child's memory.
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Before"), 1);
    EXPECT_EQ(store->GetInt("After"), 2);
    EXPECT_EQ(store->GetInt("AfterBatch"), 3);
    EXPECT_FALSE(store->HasKey("Huge"));
    EXPECT_FALSE(store->HasKey("HugeInBatch"));
}

// ---------------------------------------------------------------------------------------------
// The process-wide store

// Sets or clears one environment variable for a test and puts it back afterwards.
class ScopedEnv {
public:
    // A null value clears the variable, which is not the same as setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* previous = std::getenv(name)) {
            // Copied into a string, because the pointer from getenv may become invalid when the
            // variable is changed below.
            m_previous = previous;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Tells a variable that was empty from one that was not set, and restores either state.
    ~ScopedEnv() {
        if (m_previous) {
            ::setenv(m_name, m_previous->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, perhaps after others had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not copied, so the name must outlive the object; the tests pass string literals.
    const char* m_name;
    std::optional<std::string> m_previous;
};

TEST(PreferencesTest, DefaultFileFollowsTheXdgDataHome) {
    // Fixes the home directory, so the fallback path does not depend on who runs the test.
    ScopedEnv home("HOME", "/home/player");
    const std::filesystem::path fallback = "/home/player/.local/share/hexmerge/prefs.sqlite3";
    // Only an absolute path is followed. A relative, empty or unset variable falls back to
    // .local/share under the home directory.
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"/data/xdg", "/data/xdg/hexmerge/prefs.sqlite3"},
        {"relative/xdg", fallback},
        {"", fallback},
        {nullptr, fallback},
    };
    for (const auto& [xdg, expected] : cases) {
        // Lives for one pass of the loop, so the variable is restored before the next case sets
        // it.
        ScopedEnv dataHome("XDG_DATA_HOME", xdg);
        EXPECT_EQ(engine::Preferences::DefaultFile(), expected) << (xdg ? xdg : "(unset)");
    }
}

TEST(PreferencesTest, InstanceIsTheInstalledStoreOrAFreshMemoryStore) {
    auto installed = engine::MakeMemoryPreferences();
    // Taken before the move, which leaves `installed` null.
    PreferencesStore* const address = installed.get();
    engine::Preferences::Install(std::move(installed));
    EXPECT_EQ(&engine::Preferences::Instance(), address);
    engine::Preferences::Instance().SetInt("IsNewPlayer", 0);

    // Drops the installed store, so `address` must not be used from here on. The next call of
    // Instance() has to supply a new, empty store.
    engine::Preferences::Install(nullptr);
    PreferencesStore& fresh = engine::Preferences::Instance();
    EXPECT_FALSE(fresh.HasKey("IsNewPlayer"));
    fresh.SetInt("IsNewPlayer", 0);
    // The substitute is made once and then kept; a new one for each call would lose the value just
    // written.
    EXPECT_EQ(&engine::Preferences::Instance(), &fresh);
    EXPECT_TRUE(engine::Preferences::Instance().HasKey("IsNewPlayer"));
    // Drops the store again, so that later tests in this process do not see its value.
    engine::Preferences::Install(nullptr);
}

}  // namespace
