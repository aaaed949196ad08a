// Tests of the save store: fresh games, restoring, clearing, versions, commits and damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceData.h"
#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "save/SaveRecords.h"
#include "save/SaveStore.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "support/GameFixture.h"
#include "support/LoggedErrors.h"

namespace hexmerge {
namespace {

using hexmerge::testing::LoggedErrors;

using engine::PreferencesStore;

// Order matters here: the list is compared both with m_keyList and, through the comma-joined text,
// with "SetKeyList". "Version" is left out because it is never listed, and "Checkerboard" because
// that record only comes with the first written turn.
const std::vector<std::string> kFreshKeyList{"HasData",     "BaseData", "NewAndSavePiece", "Step",
                                             "AddStepTime", "Advert",   "Statis"};
constexpr int kMaxStep = 99;  // the test constant table's maxStep
constexpr const char* kNowStamp = "1800000000";

// A memory store that counts its commits: one for each write outside a batch and one for each
// outermost batch that wrote something.
class CommitCountingStore final : public PreferencesStore {
public:
    // Tests set this back to zero before the operation they measure, so commits made while booting
    // do not count.
    int commits = 0;

    // Reads go straight to the inner memory store and leave the count alone. Each write is
    // forwarded first and then reported to Wrote().
    bool HasKey(std::string_view key) const override { return m_inner->HasKey(key); }
    int GetInt(std::string_view key, int defaultValue) const override {
        return m_inner->GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return m_inner->GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        m_inner->SetInt(key, value);
        Wrote();
    }
    void SetString(std::string_view key, std::string_view value) override {
        m_inner->SetString(key, value);
        Wrote();
    }
    void DeleteKey(std::string_view key) override {
        m_inner->DeleteKey(key);
        Wrote();
    }
    void DeleteAll() override {
        m_inner->DeleteAll();
        Wrote();
    }
    std::vector<Entry> Entries() const override { return m_inner->Entries(); }
    // Batches may nest, so a depth is kept instead of a flag. The inner store is not told of them,
    // as batching here only affects the counting.
    void BeginBatch() override { ++m_depth; }
    // Only the end that brings the depth back to zero can count. For Begin, Begin, SetInt, End,
    // End the depth goes 1, 2, 2, 1, 0 and one commit is counted. A batch without writes counts
    // none, and clearing the flag keeps one batch's write from being charged to the next.
    void EndBatch() override {
        if (--m_depth == 0 && m_batchWrote) {
            ++commits;
            m_batchWrote = false;
        }
    }

private:
    // Inside a batch a write only leaves a mark, however many follow, and EndBatch turns the mark
    // into one commit. Outside a batch each write counts at once.
    void Wrote() {
        if (m_depth > 0) {
            m_batchWrote = true;
        } else {
            ++commits;
        }
    }
    std::unique_ptr<PreferencesStore> m_inner = engine::MakeMemoryPreferences();
    int m_depth = 0;
    bool m_batchWrote = false;
};

class SaveStoreTest : public testing::GameFixture {
protected:
    // Prefs() is the key-value store under the save, Store() the running game's state and Saver()
    // what moves data between them. Each is looked up again at every call, so no reference is kept
    // from before a boot.
    PreferencesStore& Prefs() { return engine::Preferences::Instance(); }
    GameState& Store() { return GameState::Instance(); }
    SaveStore& Saver() { return SaveStore::Instance(); }
    std::string Text(const char* key) { return Prefs().GetString(key); }
    const PieceData* Piece(int id) { return Store().GetPieceData(id); }

    // A saved game as the writers leave it after some turns, with "Version" 1.
    void LayOutPlayedGame(PreferencesStore& prefs) {
        // The store is a parameter because the damage tests lay out this same game in an SQLite
        // file before the game has booted.
        prefs.SetInt("Version", 1);
        prefs.SetInt("HasData", 1);
        prefs.SetString("SetKeyList",
                        "HasData,BaseData,NewAndSavePiece,Step,AddStepTime,Advert,Statis,"
                        "Checkerboard");
        // Score 1200 and watch 2, then pairs of item id and count. Item 606 has a count of 0 on
        // purpose: the restore test expects that entry to be kept and not dropped.
        prefs.SetString("BaseData", "1200,2,605,1,606,0,609,3");
        prefs.SetString("NewAndSavePiece", "103,201");
        prefs.SetString("Checkerboard", PlayedBoard());
        prefs.SetInt("Step", kMaxStep);
        // This is 1000 less than kNowStamp, so a restored time can be told from one that a fresh
        // game has just stamped.
        prefs.SetString("AddStepTime", "1799999000");
        // The leading 1 marks the rescue as used; the ids after it are the refilled items.
        prefs.SetString("Advert", "1,607");
        // Six sections split by semicolons. The second is the steps used, and the last three are
        // lists of id and count pairs: "101,9,102,6" means piece 101 drawn nine times and piece
        // 102 six times.
        prefs.SetString("Statis", "2;15;4;101,9,102,6;102,3,501,1;2,1");
    }

    // Every cell in tag order; a few hold pieces, one carries a bonus coefficient.
    static std::string PlayedBoard() {
        std::string board;
        // All 37 cells are written, empty ones too, because a saved board lists every cell.
        for (int tag = 1; tag <= 37; ++tag) {
            if (tag > 1) {
                board += ';';
            }
            // Stamps are 40 plus the tag, so each piece has its own: tag 5 gives "5,101,45,100"
            // and tag 20 gives "20,201,60,100,2". Empty cells get stamp 0, as the writer saves
            // them; any other value would break the test that reads and rewrites this text.
            const int piece = tag == 5 ? 101 : tag == 9 ? 401 : tag == 20 ? 201 : 0;
            const int stamp = piece != 0 ? 40 + tag : 0;
            const int coefficient = tag == 6 ? 150 : 100;
            board += std::to_string(tag) + ',' + std::to_string(piece) + ',' +
                     std::to_string(stamp) + ',' + std::to_string(coefficient);
            // The fifth field is a buff id and is present only on cells that have a buff, so tag 6
            // ends after its coefficient: "6,0,0,150".
            if (tag == 7) {
                board += ",1";  // a seed on an empty cell
            } else if (tag == 20) {
                board += ",2";  // a trap under an animal
            }
        }
        return board;
    }

    // Takes a snapshot that can be compared before and after a rewrite. "Step" is stored as an
    // integer, so it is read apart from the texts, with -1 standing for a missing key.
    std::vector<std::string> RecordTexts() {
        std::vector<std::string> texts;
        for (const char* key : {"BaseData", "NewAndSavePiece", "Checkerboard", "AddStepTime",
                                "Advert", "Statis", "SetKeyList"}) {
            texts.push_back(std::string(key) + "=" + Text(key));
        }
        texts.push_back("Step=" + std::to_string(Prefs().GetInt("Step", -1)));
        return texts;
    }

    // Checks the state in memory only. It also holds where the stored records are not those of a
    // fresh game, as with a save whose records are all empty.
    void ExpectFreshGameState() {
        EXPECT_EQ(Store().m_score, 0);
        EXPECT_EQ(Store().m_watch, 0);
        EXPECT_EQ(Store().m_itemLibrary,
                  (std::vector<std::pair<int, int>>{{605, 1}, {606, 1}, {607, 1}, {608, 1}}));
        // Only the presence of a first piece is checked, not which one it is.
        // ExpectFreshGameRecords takes the id from here to build the text it expects.
        ASSERT_NE(Store().m_currentPiece, nullptr);
        EXPECT_EQ(Store().m_storedPiece, nullptr);
        EXPECT_TRUE(Store().m_savedCells.empty());
        EXPECT_EQ(Store().m_step, kMaxStep);
        // A fresh game stamps the time of its start, which is expected to be exactly kNowStamp, so
        // the clock must stand at that value during the boot.
        EXPECT_EQ(Store().m_lastAddStepTime, std::stoll(kNowStamp));
        EXPECT_FALSE(Store().m_rescueUsed);
        EXPECT_TRUE(Store().m_refilledItems.empty());
        const PlayStatistics& statistics = PlayStatistics::Instance();
        EXPECT_EQ(statistics.m_rewardViews, 0);
        EXPECT_EQ(statistics.m_stepsUsed, 0);
        EXPECT_EQ(statistics.m_mergeCount, 0);
        EXPECT_TRUE(statistics.m_drawnPieces.empty());
        EXPECT_TRUE(statistics.m_piecesMade.empty());
        EXPECT_TRUE(statistics.m_skillUses.empty());
    }

    // Checks the stored side, with the key list both in memory and as saved. The current piece
    // must exist before this is called, since its id goes into the expected "NewAndSavePiece"
    // text; the 0 after it is the empty stored slot.
    void ExpectFreshGameRecords() {
        EXPECT_EQ(Saver().m_keyList, kFreshKeyList);
        EXPECT_EQ(Text("SetKeyList"),
                  "HasData,BaseData,NewAndSavePiece,Step,AddStepTime,Advert,Statis");
        EXPECT_EQ(Prefs().GetInt("HasData"), 1);
        EXPECT_EQ(Prefs().GetInt("Version"), 1);
        EXPECT_EQ(Text("BaseData"), "0,0,605,1,606,1,607,1,608,1");
        EXPECT_EQ(Text("NewAndSavePiece"), std::to_string(Store().m_currentPiece->m_id) + ",0");
        EXPECT_EQ(Prefs().GetInt("Step", -1), kMaxStep);
        EXPECT_EQ(Text("AddStepTime"), kNowStamp);
        EXPECT_EQ(Text("Advert"), "0");
        // Empty lists still keep their separators: three zeros and three empty sections make six
        // sections and five semicolons.
        EXPECT_EQ(Text("Statis"), "0;0;0;;;");
        EXPECT_FALSE(Prefs().HasKey("Checkerboard"));
    }

    // Changes three cells in different ways and then calls Write alone, which does not touch
    // "AddStepTime", "Advert" or "Statis". A test that needs those written has to call their own
    // writers.
    void PlayOneTurn() {
        Cell(5).SetPiece(Piece(102), 3);
        Cell(6).m_placementStamp = 9;  // a stamp left on a cell that was emptied
        Cell(7).SetScoreCoefficient(130);
        Saver().Write();
    }
};

// The store is empty at boot, so both the state and the records must come from the new game
// itself.
TEST_F(SaveStoreTest, FirstStartLaysDownAFreshGame) {
    Boot();
    ExpectFreshGameState();
    ExpectFreshGameRecords();
}

TEST_F(SaveStoreTest, FirstTurnAddsTheBoardRecord) {
    Boot();
    PlayOneTurn();
    std::vector<std::string> expectedList = kFreshKeyList;
    expectedList.push_back("Checkerboard");
    EXPECT_EQ(Saver().m_keyList, expectedList);
    EXPECT_EQ(Text("SetKeyList"),
              "HasData,BaseData,NewAndSavePiece,Step,AddStepTime,Advert,Statis,Checkerboard");

    // Split returns views into this string, so it has to be a named variable that outlives them;
    // splitting a temporary would leave the views dangling.
    const std::string board = Prefs().GetString("Checkerboard");
    const std::vector<std::string_view> cells = SaveRecords::Split(board, ';');
    // Fatal on purpose, because the checks below index up to 36. Index n holds the cell with tag n
    // + 1.
    ASSERT_EQ(cells.size(), 37u);
    EXPECT_EQ(cells[0], "1,0,0,100");
    EXPECT_EQ(cells[4], "5,102,3,100");
    EXPECT_EQ(cells[5], "6,0,0,100") << "an empty cell's stamp is not saved";
    EXPECT_EQ(cells[6], "7,0,0,130");
    EXPECT_EQ(cells[36], "37,0,0,100");
}

TEST_F(SaveStoreTest, RestartDeletesTheListedKeysOnlyAndLaysDownAFreshGame) {
    // These settings share the store with the save but are never in its key list, so clearing by
    // list must pass them by.
    PrefsBeforeBoot().SetInt("MusicSwitch", 0);
    PrefsBeforeBoot().SetInt("SoundSwitch", 1);
    PrefsBeforeBoot().SetInt("IsNewPlayer", 1);
    Boot();
    PlayOneTurn();
    // The score, the rescue flag and their records are moved off their fresh values first,
    // otherwise a reset that did nothing could pass.
    Store().SetScore(700);
    Store().m_rescueUsed = true;
    Saver().WriteAdvert();
    Saver().Write();

    Store().Reset();
    ExpectFreshGameState();
    ExpectFreshGameRecords();
    // The default of -1 differs from both stored values, so a deleted key cannot be mistaken for a
    // switch set to 0.
    EXPECT_EQ(Prefs().GetInt("MusicSwitch", -1), 0);
    EXPECT_EQ(Prefs().GetInt("SoundSwitch", -1), 1);
    EXPECT_EQ(Prefs().GetInt("IsNewPlayer", -1), 1);
}

TEST_F(SaveStoreTest, DeletedKeyStaysListedAndClearDeletesItAgain) {
    Boot();
    // Deleting through the saver removes the record but not its entry in the list. Clear therefore
    // has to cope with a listed key that is already gone.
    Saver().DeleteKey("Statis");
    EXPECT_FALSE(Prefs().HasKey("Statis"));
    EXPECT_EQ(Saver().m_keyList, kFreshKeyList);
    Saver().Clear();
    EXPECT_TRUE(Saver().m_keyList.empty());
    EXPECT_EQ(Text("SetKeyList"), "");
    // Text() also gives "" for a missing key, so this separate check shows that the list is stored
    // as an empty text and not deleted.
    EXPECT_TRUE(Prefs().HasKey("SetKeyList"));
    for (const std::string& key : kFreshKeyList) {
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
    }
    EXPECT_EQ(Prefs().GetInt("Version"), 1) << "the version is never listed";
}

// A save laid out by hand (the driver's --pref) has not listed its records; a restart must
// still leave none of them behind.
TEST_F(SaveStoreTest, RestartDeletesRecordsThatWereNeverListed) {
    LayOutPlayedGame(PrefsBeforeBoot());
    // Without its list the save is still read, as the score of 1200 shows, but a deletion that
    // followed only the list would miss "Checkerboard".
    PrefsBeforeBoot().DeleteKey("SetKeyList");
    Boot();
    EXPECT_EQ(Store().m_score, 1200);
    Store().Reset();
    EXPECT_FALSE(Prefs().HasKey("Checkerboard"));
    ExpectFreshGameRecords();
}

// The driver's shortest save laid out by hand: the key list then grows in the order a turn
// writes its records.
TEST_F(SaveStoreTest, ATurnListsTheRecordsItAddsInTheOrderItWritesThem) {
    PrefsBeforeBoot().SetInt("Version", 1);
    PrefsBeforeBoot().SetInt("HasData", 1);
    Boot();
    PlayOneTurn();
    // Boot only reads here because "HasData" is set, so it adds no fresh-game records. The list
    // then shows what Write alone covers: the time, advert and statistics keys are not in it.
    EXPECT_EQ(Text("SetKeyList"), "HasData,BaseData,NewAndSavePiece,Checkerboard,Step");
}

// An empty stored value means the "Version" key is removed, which is a different case from a
// stored 0. The keeps flag says whether the laid-out game must survive the boot.
struct VersionCase {
    const char* name;
    std::optional<int> stored;
    bool keeps;
};

class DataSaverVersionTest : public SaveStoreTest,
                             public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DataSaverVersionTest, OnlyTheCurrentVersionIsRead) {
    LayOutPlayedGame(PrefsBeforeBoot());
    if (GetParam().stored) {
        // The layout has already written version 1, so every case overwrites or deletes that value
        // and leaves the rest of the save readable. The version alone decides the outcome.
        PrefsBeforeBoot().SetInt("Version", *GetParam().stored);
    } else {
        PrefsBeforeBoot().DeleteKey("Version");
    }
    Boot();
    if (GetParam().keeps) {
        EXPECT_EQ(Store().m_score, 1200);
        // Comparing the whole board text shows that reading a current save does not rewrite it in
        // another form.
        EXPECT_EQ(Text("Checkerboard"), PlayedBoard());
    } else {
        ExpectFreshGameState();
        ExpectFreshGameRecords();
    }
    // Holds in both branches: a kept save already has version 1, and a replaced one is given it.
    EXPECT_EQ(Prefs().GetInt("Version"), 1);
}

// Version 2 is refused just like 0, so the check is for equality and not for a minimum.
INSTANTIATE_TEST_SUITE_P(Versions, DataSaverVersionTest,
                         ::testing::Values(VersionCase{"Absent", std::nullopt, false},
                                           VersionCase{"Zero", 0, false},
                                           VersionCase{"Newer", 2, false},
                                           VersionCase{"Current", 1, true}),
                         [](const ::testing::TestParamInfo<VersionCase>& param) {
                             // GoogleTest makes this the end of the test's name, so the case names
                             // must be unique and hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

TEST_F(SaveStoreTest, SavedGameIsRestoredIntoTheStoreAndTheBoard) {
    LayOutPlayedGame(PrefsBeforeBoot());
    Boot();
    EXPECT_EQ(Store().m_score, 1200);
    EXPECT_EQ(Store().m_watch, 2);
    // The library is taken as saved: 606 stays with count 0, and items 607 and 608, which a fresh
    // game would have, are not added.
    EXPECT_EQ(Store().m_itemLibrary,
              (std::vector<std::pair<int, int>>{{605, 1}, {606, 0}, {609, 3}}));
    EXPECT_EQ(Store().m_currentPiece, Piece(103));
    EXPECT_EQ(Store().m_storedPiece, Piece(201));
    EXPECT_EQ(Store().m_step, kMaxStep);
    EXPECT_EQ(Store().m_lastAddStepTime, 1799999000);
    EXPECT_TRUE(Store().m_rescueUsed);
    EXPECT_EQ(Store().m_refilledItems, std::vector<int>{607});
    const PlayStatistics& statistics = PlayStatistics::Instance();
    EXPECT_EQ(statistics.m_stepsUsed, 15);
    EXPECT_EQ(statistics.m_drawnPieces, (PlayStatistics::CountList{{101, 9}, {102, 6}}));
    EXPECT_EQ(statistics.m_piecesMade, (PlayStatistics::CountList{{102, 3}, {501, 1}}));
    EXPECT_EQ(statistics.m_skillUses, (PlayStatistics::CountList{{2, 1}}));
    // Fatal, so that the cells are looked at only when the whole board was read.
    ASSERT_EQ(Store().m_savedCells.size(), 37u);
    EXPECT_EQ(Cell(5).m_pieceData, Piece(101));
    // The stamp for tag 5 in PlayedBoard is 40 + 5.
    EXPECT_EQ(Cell(5).m_placementStamp, 45);
    EXPECT_EQ(Cell(9).m_pieceData, Piece(401));
    EXPECT_EQ(Cell(6).m_pieceData, nullptr);
    EXPECT_EQ(Cell(6).m_scoreCoefficient, 150);
    ASSERT_EQ(Cell(7).m_buffs.size(), 1u);
    EXPECT_EQ(Cell(7).m_buffs[0]->m_id, 1);
    ASSERT_EQ(Cell(20).m_buffs.size(), 1u);
    EXPECT_EQ(Cell(20).m_buffs[0]->m_id, 2);
}

// Works because LayOutPlayedGame uses exactly the form the writers produce, down to field order
// and omitted buffs. A change to a writer's format has to be made in that layout too.
TEST_F(SaveStoreTest, SaveReadAndWrittenAgainGivesTheSameTexts) {
    LayOutPlayedGame(PrefsBeforeBoot());
    Boot();
    const std::vector<std::string> before = RecordTexts();
    // Write covers only part of the records, so the other three writers are called as well;
    // otherwise their texts would match simply by not being touched.
    Saver().Write();
    Saver().WriteAddStepTime();
    Saver().WriteAdvert();
    Saver().WriteStatistics();
    EXPECT_EQ(RecordTexts(), before);
}

TEST_F(SaveStoreTest, EmptyRecordsReadAsAFreshGameWithoutRewritingIt) {
    LoggedErrors errors;
    PreferencesStore& prefs = PrefsBeforeBoot();
    prefs.SetInt("Version", 1);
    prefs.SetInt("HasData", 1);
    for (const char* key :
         {"BaseData", "NewAndSavePiece", "Checkerboard", "AddStepTime", "Advert", "Statis"}) {
        // The keys exist but hold empty texts. That counts as nothing saved, not as damage, so no
        // error is expected.
        prefs.SetString(key, "");
    }
    Boot();
    ExpectFreshGameState();
    EXPECT_TRUE(errors.lines.empty());
    // "HasData" is 1, so the fresh values exist in memory only and the stored record keeps its
    // empty text.
    EXPECT_EQ(Text("BaseData"), "") << "a save that has a game is only read";
}

TEST_F(SaveStoreTest, ReadersFireTheirEventsButNotTheLibraryEvent) {
    LayOutPlayedGame(PrefsBeforeBoot());
    Boot();
    std::vector<std::string> fired;
    // The listeners are added after Boot and Read is then called again, so the list holds the
    // events of one read only.
    Store().OnScoreChange.Add([&] { fired.push_back("score"); });
    Store().OnClockChange.Add([&] { fired.push_back("watch"); });
    Store().OnLibraryChange.Add([&](int, int) { fired.push_back("library"); });
    Store().OnCurrentPieceChange.Add([&] { fired.push_back("new"); });
    Store().OnStoredPieceChange.Add([&] { fired.push_back("save"); });
    Store().OnStepChange.Add([&] { fired.push_back("step"); });
    Saver().Read();
    // The order follows the reading: score and watch from "BaseData", then the two pieces, then
    // the step. The library is restored as well, but silently.
    EXPECT_EQ(fired, (std::vector<std::string>{"score", "watch", "new", "save", "step"}));
}

// Each of these writes several keys; a process killed between two of them must not leave
// half of them behind, so each is a single commit.
TEST_F(SaveStoreTest, EveryMultiKeyWriteIsOneCommit) {
    auto counting = std::make_unique<CommitCountingStore>();
    // Ownership moves to the fixture in the next statement, so a plain pointer is kept to reach
    // the counter afterwards.
    CommitCountingStore* store = counting.get();
    m_prefs = std::move(counting);
    Boot();
    // The order is part of the test. Clear leaves an empty save, so the Read after it has to lay
    // down a fresh game, and the Write after that adds the board record and its list entry as a
    // first turn does.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"Write", [&] { Saver().Write(); }},
        {"WriteAddStepTime", [&] { Saver().WriteAddStepTime(); }},
        {"Clear", [&] { Saver().Clear(); }},
        {"Read of an empty save", [&] { Saver().Read(); }},
        {"Write of a first turn", [&] { Saver().Write(); }},
        {"Restart", [&] { Logic().RestartGame(); }},
    };
    for (const auto& [name, operation] : operations) {
        store->commits = 0;
        operation();
        EXPECT_EQ(store->commits, 1) << name;
    }
}

// The best score rides in the commit of the turn that beat it, and outlives the saved game.
TEST_F(SaveStoreTest, ATurnThatBeatsTheBestWritesItInTheSameCommitAndANewGameKeepsIt) {
    auto counting = std::make_unique<CommitCountingStore>();
    CommitCountingStore* store = counting.get();
    m_prefs = std::move(counting);
    Boot();
    EXPECT_EQ(Saver().BestScore(), 0) << "no best before the first scoring turn";

    // The first turn sets the best to 120, the second scores only 80 and must leave it, and the
    // third raises it to 450.
    const std::pair<int, int> turns[] = {{120, 120}, {80, 120}, {450, 450}};  // score, best
    for (const auto& [score, best] : turns) {
        Store().SetScore(score);
        store->commits = 0;
        Saver().Write();
        // One commit is expected whether or not the best changes, so the best cannot be saved
        // without its turn or the turn without it.
        EXPECT_EQ(store->commits, 1) << score;
        EXPECT_EQ(Prefs().GetInt(SaveStore::kBestScoreKey), best) << score;
    }
    // The key of the best score is not among the listed ones, so Clear passes it by.
    Saver().Clear();
    EXPECT_EQ(Saver().BestScore(), 450) << "a new game keeps the best";
}

// Each case replaces one record of an otherwise good save. A null text stores an integer under a
// key that should hold text, which tests the type of the entry and not its content.
struct DamageCase {
    const char* name;
    const char* key;
    const char* text;  // null: an integer 7 is stored
    int number = 0;
};

// Damage is found on an SQLite file, so that the copy kept beside it can be checked.
class DataSaverDamageTest : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the copies counted in this directory come
    // from that case alone.
    engine_test::TempDir m_dir;
};

TEST_P(DataSaverDamageTest, IsLoggedKeptAsACopyAndReplacedByAFreshGame) {
    const DamageCase& c = GetParam();
    const std::filesystem::path file = m_dir / "prefs.sqlite3";
    {
        std::string error;
        // This store lives only inside the block, so it is destroyed before the same file is
        // opened again for the game.
        auto prefs = engine::OpenDurablePreferences(file, &error);
        ASSERT_NE(prefs, nullptr) << error;
        LayOutPlayedGame(*prefs);
        if (c.text != nullptr) {
            prefs->SetString(c.key, c.text);
        } else {
            prefs->SetInt(c.key, 7);
        }
    }
    std::string error;
    m_prefs = engine::OpenDurablePreferences(file, &error);
    ASSERT_NE(m_prefs, nullptr) << error;
    // Created after the layout and before Boot, so the single expected line comes from reading the
    // save.
    LoggedErrors errors;
    Boot();

    ASSERT_EQ(errors.lines.size(), 1u);
    const std::string& line = errors.lines[0];
    EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        // Searching from position 0 makes this a prefix test. The live "prefs.sqlite3" is in the
        // same directory and does not match.
        if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) {
            copies.push_back(entry.path());
        }
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(line.find(copies[0].string()), std::string::npos) << line;

    // One bad record gives up the whole game: the other records were readable, yet none of their
    // values may show up in the new one.
    ExpectFreshGameState();
    ExpectFreshGameRecords();

    // The copy holds the save exactly as it was found.
    engine::Preferences::Install(nullptr);
    // Opening the copy as a store of its own shows that it is a complete SQLite file and not just
    // saved text.
    auto copy = engine::OpenDurablePreferences(copies[0], &error);
    ASSERT_NE(copy, nullptr) << error;
    if (c.text != nullptr) {
        EXPECT_EQ(copy->GetString(c.key, "?"), c.text);
    } else {
        EXPECT_EQ(copy->GetInt(c.key), 7);
    }
    // A record that was not damaged is checked too, to show that the whole save was copied. When
    // the board is the damaged one, the statistics take its place.
    if (std::string(c.key) != "Checkerboard") {
        EXPECT_EQ(copy->GetString("Checkerboard"), PlayedBoard());
    } else {
        EXPECT_EQ(copy->GetString("Statis"), "2;15;4;101,9,102,6;102,3,501,1;2,1");
    }
}

// The cases cover missing fields, text where a number belongs, unknown ids and entries of the
// wrong type. "0;0;0;;" for instance has five sections where six are needed. An unknown id is
// damage in the library or as the current piece, but not in the stored slot.
INSTANTIATE_TEST_SUITE_P(
    Records, DataSaverDamageTest,
    ::testing::Values(DamageCase{"BaseDataNonNumeric", "BaseData", "1200,x"},
                      DamageCase{"BaseDataMissingWatch", "BaseData", "1200"},
                      DamageCase{"LibraryItemUnknown", "BaseData", "1200,0,4242,1"},
                      DamageCase{"PiecesMissingStored", "NewAndSavePiece", "103"},
                      DamageCase{"CurrentPieceUnknown", "NewAndSavePiece", "4242,0"},
                      DamageCase{"CellMissingField", "Checkerboard", "5,101,12"},
                      DamageCase{"CellNonNumeric", "Checkerboard", "5,101,x,100"},
                      DamageCase{"StampNonNumeric", "AddStepTime", "tomorrow"},
                      DamageCase{"AdvertNonNumeric", "Advert", "no"},
                      DamageCase{"StatisMissingSection", "Statis", "0;0;0;;"},
                      DamageCase{"StatisNonNumeric", "Statis", "0;0;zero;;;"},
                      DamageCase{"StepAsText", "Step", "many"},
                      DamageCase{"HasDataAsText", "HasData", "yes"},
                      DamageCase{"BaseDataAsNumber", "BaseData", nullptr}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
        return std::string(param.param.name);
    });

// Without a file there is nothing to copy; the game still starts fresh and says why.
TEST_F(SaveStoreTest, DamageInAStoreWithoutFileIsLoggedAndStartsFresh) {
    LayOutPlayedGame(PrefsBeforeBoot());
    // All six sections are there, but the list in the fourth has the id 101 without its count, so
    // the pairs do not come out even.
    PrefsBeforeBoot().SetString("Statis", "0;0;0;101;;");
    LoggedErrors errors;
    Boot();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("\"Statis\""), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("no file"), std::string::npos) << errors.lines[0];
    ExpectFreshGameState();
    ExpectFreshGameRecords();
}

// A record of any size is quoted in part: the line names the record and stays readable.
TEST_F(SaveStoreTest, AHugeDamagedRecordIsQuotedInPart) {
    LayOutPlayedGame(PrefsBeforeBoot());
    // The first cell is well formed. The second is a run of 1,048,576 digits followed by ",x", so
    // the reader meets a record of over a million bytes.
    PrefsBeforeBoot().SetString("Checkerboard", "5,101,12,100;" + std::string(1 << 20, '7') + ",x");
    LoggedErrors errors;
    Boot();
    ASSERT_EQ(errors.lines.size(), 1u);
    const std::string& line = errors.lines[0];
    EXPECT_NE(line.find("\"Checkerboard\""), std::string::npos) << line.substr(0, 200);
    // The failure message is cut as well, so that a failing check does not print the whole record.
    EXPECT_NE(line.find("more bytes)"), std::string::npos) << line.substr(0, 200);
    EXPECT_LT(line.size(), 1000u);
    ExpectFreshGameState();
}

// What the checks put right is logged record by record, in the order the records are read.
TEST_F(SaveStoreTest, CorrectedValuesAreLoggedInTheOrderTheRecordsAreRead) {
    LayOutPlayedGame(PrefsBeforeBoot());
    PrefsBeforeBoot().SetString("BaseData", "1200,2,101,1");  // a basic piece on the item bar
    std::string board = PlayedBoard();
    const std::string seededCell = "7,0,0,100,1";
    // The search finds tag 7 itself: tags 17 and 27 also contain "7,0,0,100", but no buff id
    // follows there.
    board.replace(board.find(seededCell), seededCell.size(), "7,0,0,100,9");  // no such buff
    PrefsBeforeBoot().SetString("Checkerboard", board);
    LoggedErrors errors;
    Boot();
    // One line for each corrected record.
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[0].find("\"BaseData\""), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[1].find("\"Checkerboard\""), std::string::npos) << errors.lines[1];
}

// The stored piece of the table's failure rule: an id the table lacks is an empty slot.
TEST_F(SaveStoreTest, UnknownStoredPieceReadsAsAnEmptySlot) {
    LayOutPlayedGame(PrefsBeforeBoot());
    // Only the stored piece is unknown here. The slot reads as empty without an error, and the
    // score of 1200 shows that the rest of the save is kept.
    PrefsBeforeBoot().SetString("NewAndSavePiece", "103,4242");
    LoggedErrors errors;
    Boot();
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(Store().m_currentPiece, Piece(103));
    EXPECT_EQ(Store().m_storedPiece, nullptr);
    EXPECT_EQ(Store().m_score, 1200);
}

}  // namespace
}  // namespace hexmerge
