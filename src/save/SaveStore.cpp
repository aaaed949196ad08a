// The game in progress in the preferences store: reading, writing and clearing its records.
#include "save/SaveStore.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceData.h"
#include "board/PieceIds.h"
#include "board/SavedCell.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "save/SaveChecks.h"
#include "save/SaveRecords.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"
#include "state/PlayStatistics.h"
#include "tables/Constants.h"

namespace hexmerge {
namespace {

constexpr const char* kSetKeyList = "SetKeyList";
constexpr const char* kVersion = "Version";
constexpr const char* kHasData = "HasData";
constexpr const char* kBaseData = "BaseData";
constexpr const char* kNewAndSavePiece = "NewAndSavePiece";
constexpr const char* kBoardKey = "Checkerboard";
constexpr const char* kStep = "Step";
constexpr const char* kAddStepTime = "AddStepTime";
constexpr const char* kAdvert = "Advert";
constexpr const char* kStatisKey = "Statis";

// The keys of the saved game itself. A save laid out by hand (the headless driver's --pref)
// holds some of them without having listed them; Clear must delete those too.
constexpr const char* kOwnedKeys[] = {kHasData, kBaseData,    kNewAndSavePiece, kBoardKey,
                                      kStep,    kAddStepTime, kAdvert,          kStatisKey};

// Turns the stored list back into keys, for example "HasData,Step" into two entries. The empty
// text needs its own answer, since Split gives one empty field for it and the list would then hold
// a key without a name.
std::vector<std::string> SplitKeyList(const std::string& text) {
    std::vector<std::string> keys;
    if (text.empty()) {
        return keys;
    }
    for (std::string_view key : SaveRecords::Split(text, ',')) {
        keys.emplace_back(key);
    }
    return keys;
}

// Answers null both when there is no board and when the board has no cells yet, so a caller has
// one case to test before it writes.
const std::vector<BoardCell*>* BoardCells() {
    if (Board::Instance == nullptr || Board::Instance->m_cells.empty()) {
        return nullptr;
    }
    return &Board::Instance->m_cells;
}

// The stamp of an emptied cell is not part of the save.
SavedCell SaveDataOf(const BoardCell& cell) {
    SavedCell data;
    data.m_cellTag = cell.m_tag;
    // An empty cell is saved as piece 0 with stamp 0. A cell whose m_placementStamp still reads 12
    // after its piece has gone is therefore saved as 0 and 0, not as 0 and 12.
    data.m_pieceId = cell.m_pieceData != nullptr ? cell.m_pieceData->m_id : 0;
    data.m_placementStamp = cell.m_pieceData != nullptr ? cell.m_placementStamp : 0;
    data.m_scoreCoefficient = cell.m_scoreCoefficient;
    for (const auto& buff : cell.m_buffs) {
        data.m_buffIds.push_back(buff->m_id);
    }
    return data;
}

// A plain function, so that SaveChecks can be handed the piece table as a callback without knowing
// GameState.
const PieceData* LookUpPiece(int id) {
    return GameState::Instance().GetPieceData(id);
}

// Reports a value out of range in `record` to the log.
SaveChecks::Report ReportTo(const char* record) {
    // The lambda keeps only the pointer, so `record` has to outlive the report. The callers pass
    // the key constants, which live as long as the program.
    return [record](const std::string& field, std::int64_t value, const std::string& became) {
        engine::Log::Error("The saved record \"" + std::string(record) + "\" holds the " + field +
                           " " + std::to_string(value) + ", which no game can have; it reads as " +
                           became + ".");
    };
}

std::string UnknownPiece(int id, const std::string& what) {
    return what + " is piece " + std::to_string(id) + ", which the piece table does not hold";
}

// What a record's text says once it is checked against the piece table as well; none, with
// `fault` set, when it cannot be the writers' text.
std::optional<SaveRecords::BaseData> CheckedBaseData(std::string_view text, std::string* fault) {
    // The text is parsed first and the piece table asked afterwards. `fault` must not be null
    // here, because an unknown piece is written straight through it.
    auto record = SaveRecords::ParseBaseData(text, fault);
    if (!record) {
        return std::nullopt;
    }
    // One unknown id rejects the whole record instead of dropping that item, so the player does
    // not lose part of the library unnoticed.
    for (const auto& [id, count] : record->library) {
        if (GameState::Instance().GetPieceData(id) == nullptr) {
            *fault = UnknownPiece(id, "an item of the library");
            return std::nullopt;
        }
    }
    return record;
}

// A stored piece that the table lacks reads as an empty slot; a current piece that it lacks
// would leave the game without a piece to place.
std::optional<SaveRecords::CurrentAndStoredPieces> CheckedCurrentAndStored(std::string_view text,
                                                                           std::string* fault) {
    auto record = SaveRecords::ParseCurrentAndStored(text, fault);
    if (record && GameState::Instance().GetPieceData(record->newPieceId) == nullptr) {
        *fault = UnknownPiece(record->newPieceId, "the current piece");
        return std::nullopt;
    }
    return record;
}

}  // namespace

// One commit of the save store: writes nest inside it, and the outermost one commits them.
class SaveStore::Commit {
public:
    // Declare it as a named local: the batch stays open until the end of the enclosing scope, and
    // an early return closes it as well.
    explicit Commit(SaveStore& store) : m_store(store) { m_store.BeginCommit(); }
    ~Commit() { m_store.EndCommit(); }
    Commit(const Commit&) = delete;
    Commit& operator=(const Commit&) = delete;

private:
    SaveStore& m_store;
};

SaveStore::~SaveStore() {
    // The scene owns the object; once it is gone the next Instance() must build a fresh one.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

SaveStore& SaveStore::Instance() {
    if (s_instance == nullptr) {
        // The key list is loaded once, before a caller can write. Without that, the first ListKey
        // would store a list of one key over the full one, and Clear would miss the rest.
        engine::GameObject* host = engine::GameObject::Create("DataSaver");
        s_instance = host->AddComponent<SaveStore>();
        s_instance->LoadKeyList();
    }
    return *s_instance;
}

engine::PreferencesStore& SaveStore::Store() {
    // Asked for on each call and not kept in a member, so the store in use is the one that
    // Preferences currently answers, also after KeepCopyBeforeClearing has switched to the
    // throw-away copy.
    return engine::Preferences::Instance();
}

void SaveStore::SetNoticeHandler(NoticeHandler handler) {
    s_noticeHandler = std::move(handler);
}

void SaveStore::Tell(const SaveNotice& notice) {
    // With no handler set, or with one that answers false, the notice counts as unshown and is
    // kept. Only the latest is kept: a second unshown notice replaces the first.
    const bool shown = s_noticeHandler && s_noticeHandler(notice);
    if (!shown) {
        m_unshownNotice = notice;
    } else {
        m_unshownNotice.reset();
    }
}

void SaveStore::RepeatUnshownNotice() {
    if (m_unshownNotice) {
        Tell(*m_unshownNotice);
    }
}

void SaveStore::BeginCommit() {
    // Only the step from depth 0 to 1 opens a batch. SetInt inside Write goes from 1 to 2 and
    // joins the batch that Write has opened.
    if (m_commitDepth++ == 0) {
        Store().BeginBatch();
    }
}

// The statistics of a turn and a retry of a failed commit wait until no turn is in flight, so
// that what they add belongs to a closed turn.
void SaveStore::EndCommit() {
    bool wroteEverything = false;
    // Depth 1 means the outermost commit is closing but still counts as open. The writes below
    // open commits of their own, going to 2 and back to 1, so they land in the same batch and do
    // not enter this branch again.
    if (m_commitDepth == 1 && !m_turnOpen) {
        // A full rewrite includes the statistics record, so the pending statistics need a step of
        // their own only when no rewrite is due.
        if (m_rewriteAll) {
            WriteEverything();
            wroteEverything = true;
        } else if (m_statisticsPending) {
            WriteStatisticsRecord();
        }
    }
    // The depth drops only after the added writes. Lowering it earlier would make each of them an
    // outermost commit with its own batch.
    if (--m_commitDepth == 0) {
        Store().EndBatch();
        CheckCommit(wroteEverything);
    }
}

void SaveStore::CheckCommit(bool wroteEverything) {
    // An older notice is offered again first, because a Tell further down could replace it before
    // the player has seen it.
    RepeatUnshownNotice();
    const engine::CommitOutcome outcome = Store().LastCommit();
    if (outcome.Failed()) {
        // Set at each failed commit, so the next one that closes outside a turn writes everything
        // again. The log line and the notice come only with the first failure of a row, which
        // m_failing marks.
        m_rewriteAll = true;
        if (!m_failing) {
            m_failing = true;
            engine::Log::Error("The game cannot be saved (" + outcome.detail +
                               "); it is kept in memory and saved again after the next turn.");
            Tell({Notice::CannotSave, outcome.fault});
        }
        return;
    }
    // A successful commit ends the failing state only if it carried the whole game. One that wrote
    // a single record proves nothing about the records lost earlier, so m_rewriteAll and m_failing
    // stay set.
    if (wroteEverything) {
        m_rewriteAll = false;
        if (m_failing) {
            m_failing = false;
            engine::Log::Info("The game is saved again.");
            Tell({Notice::SavingAgain, engine::WriteFault::None});
        }
    }
}

// A failed commit may have lost any record, also the key list and the lay-down keys.
void SaveStore::WriteEverything() {
    // Lowered before the outcome is known; CheckCommit raises it again if this commit fails too.
    m_rewriteAll = false;
    // Written explicitly, because ListKey stores the list only when it gains a key, and after a
    // failed commit the keys are already listed in memory.
    SaveKeyList();
    // The list in memory still names HasData when its stored value was lost, so either sign shows
    // that a game had been laid down. After Clear both are gone, and the mark is not brought back
    // here.
    if (GetInt(kHasData) != 0 || IsListed(kHasData)) {
        SetInt(kHasData, 1);
        SetVersion(GameState::Instance().m_version);
    }
    WriteBaseData();
    WriteCurrentAndStored();
    WriteBoard();
    WriteStep();
    WriteAddStepTime();
    WriteAdvert();
    WriteStatisticsRecord();
    WriteBestScore();
}

void SaveStore::LoadKeyList() {
    // Owned keys found in the store but not in the list are added in memory only. They reach the
    // stored list with the next SaveKeyList.
    m_keyList = SplitKeyList(Store().GetString(kSetKeyList));
    for (const char* key : kOwnedKeys) {
        if (!IsListed(key) && Store().HasKey(key)) {
            m_keyList.emplace_back(key);
        }
    }
}

bool SaveStore::IsListed(const std::string& key) const {
    return std::find(m_keyList.begin(), m_keyList.end(), key) != m_keyList.end();
}

// The callers hold a commit open, so a new key's list entry and its value go out in one batch. A
// key that is already listed costs no write.
void SaveStore::ListKey(const std::string& key) {
    if (!IsListed(key)) {
        m_keyList.push_back(key);
        SaveKeyList();
    }
}

// The comma is the separator and is not escaped, so a key must not contain one: "A,B" would come
// back from SplitKeyList as two keys.
void SaveStore::SaveKeyList() {
    std::string text;
    for (std::size_t i = 0; i < m_keyList.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += m_keyList[i];
    }
    Store().SetString(kSetKeyList, text);
}

// The key list and the value commit together, so a listed key is never missing its value and a
// stored key is never missing from the list.
void SaveStore::SetInt(const std::string& key, int value) {
    Commit commit(*this);
    ListKey(key);
    Store().SetInt(key, value);
}

void SaveStore::SetString(const std::string& key, const std::string& value) {
    Commit commit(*this);
    ListKey(key);
    Store().SetString(key, value);
}

int SaveStore::GetInt(const std::string& key, int defaultValue) const {
    return Store().GetInt(key, defaultValue);
}

std::string SaveStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Store().GetString(key, defaultValue);
}

void SaveStore::DeleteKey(const std::string& key) {
    Commit commit(*this);
    Store().DeleteKey(key);
}

std::int64_t SaveStore::Version() const {
    return Store().GetInt64(kVersion);
}

// Written past ListKey, so the version is not in the key list and Clear leaves it standing.
// LayDownFreshGame then overwrites it.
void SaveStore::SetVersion(int value) {
    Commit commit(*this);
    Store().SetInt(kVersion, value);
}

void SaveStore::DropOtherVersion(std::int32_t version) {
    // Compared in 64 bits, so a stored number too large for 32 bits is not narrowed into a match.
    const std::int64_t stored = Version();
    if (stored == version) {
        return;
    }
    // With no key listed there is no game to lose, and the save is cleared without a copy or a
    // notice.
    if (!m_keyList.empty()) {
        KeepCopyBeforeClearing(kVersion, "is " + std::to_string(stored) +
                                             ", and this game reads version " +
                                             std::to_string(version));
    }
    Clear();
}

// Clearing rewrites the whole save, so a retry of an earlier failure has nothing left to add.
void SaveStore::Clear() {
    // Both flags must fall before the commit opens. Otherwise EndCommit would write the game in
    // memory back into the save that has just been emptied.
    m_rewriteAll = false;
    m_statisticsPending = false;
    Commit commit(*this);
    for (const std::string& key : m_keyList) {
        Store().DeleteKey(key);
    }
    m_keyList.clear();
    // Stores the empty text, which SplitKeyList reads as no keys at all.
    SaveKeyList();
}

// ---- The whole game ---------------------------------------------------------------------------

// A read replaces the statistics in memory, so nothing counted before it is pending.
void SaveStore::Read() {
    m_turnOpen = false;
    m_statisticsPending = false;
    // The exchange lowers the flag while reading it, so a later Read does not report the same file
    // again.
    if (std::exchange(s_fileSetAside, false)) {
        Tell({Notice::SetAside, engine::WriteFault::None});
    }
    // All records are examined before the first one is loaded. Once Clear has run, each reader
    // below finds its record empty and sets up its fresh-game values, so a damaged save is never
    // half loaded.
    if (auto damage = FindDamage()) {
        KeepCopyBeforeClearing(damage->record, "is damaged (" + damage->fault + ")");
        Clear();
    }
    ReadBaseData();
    ReadCurrentAndStored();
    ReadBoard();
    ReadStep();
    ReadAddStepTime();
    ReadAdvert();
    ReadStatistics();
    // Without the mark, the values that the readers have just put in memory are written out as the
    // new save. This has to follow the readers, since LayDownFreshGame writes what GameState and
    // PlayStatistics hold.
    if (Store().GetInt64(kHasData) != 0) {
        return;
    }
    LayDownFreshGame();
}

// The board record is first written at the end of the first turn.
void SaveStore::LayDownFreshGame() {
    Commit commit(*this);
    SetInt(kHasData, 1);
    SetVersion(GameState::Instance().m_version);
    WriteBaseData();
    WriteCurrentAndStored();
    WriteStep();
    WriteAddStepTime();
    WriteAdvert();
    WriteStatistics();
}

void SaveStore::OpenTurn() {
    // From here until Write or CloseTurnUnchanged, WriteStatistics only notes that there is
    // something to write, and EndCommit adds neither statistics nor a full rewrite.
    m_turnOpen = true;
}

void SaveStore::Write() {
    // The turn is closed before the commit, so that EndCommit may add the pending statistics or a
    // full rewrite to the same batch as the turn's records.
    m_turnOpen = false;
    Commit commit(*this);
    WriteBaseData();
    WriteCurrentAndStored();
    WriteBoard();
    WriteStep();
    WriteBestScore();
}

// The writes that `work` makes through this store share one batch, and the outcome is checked
// once, after it returns.
void SaveStore::InOneCommit(const std::function<void()>& work) {
    Commit commit(*this);
    work();
}

void SaveStore::WriteRescue() {
    // The board and the rescue flag go out together, so the save cannot show a rescued board with
    // the rescue still unused, or the reverse.
    Commit commit(*this);
    WriteBoard();
    WriteAdvert();
}

int SaveStore::BestScore() const {
    return Store().GetInt(kBestScoreKey);
}

// Written directly, never listed, so that Clear leaves it.
void SaveStore::WriteBestScore() {
    // Opens no commit of its own: Write and WriteEverything call it with theirs open. With 120
    // stored, a score of 150 is written and a score of 120 is not.
    const int score = GameState::Instance().Score();
    if (score > BestScore()) {
        Store().SetInt(kBestScoreKey, score);
    }
}

void SaveStore::CloseTurnUnchanged() {
    m_turnOpen = false;
    if (m_statisticsPending || m_rewriteAll) {
        // An empty commit is enough, as EndCommit finds the flags and does the writing itself.
        Commit commit(*this);
    }
}

void SaveStore::CommitOnQuit() {
    // With a turn still open nothing is added, and the save stays at the last closed turn.
    if (!m_turnOpen && (m_statisticsPending || m_rewriteAll)) {
        Commit commit(*this);
    }
    // Looked at after the last attempt above, which may just have succeeded and lowered the flag.
    if (m_failing) {
        engine::Log::Error("The game is closed without its last turns saved: saving still fails.");
    }
}

// A key that holds a number answers whatever default it is given; a text answers itself.
std::optional<std::string> SaveStore::RecordText(const std::string& key) const {
    // There are three answers: an empty text for a missing key, none for a number, otherwise the
    // text. Two defaults are needed because a text may equal one of them: a stored "\x01" answers
    // "\x01" to both calls and so is recognised as text.
    if (!Store().HasKey(key)) {
        return std::string();
    }
    std::string text = Store().GetString(key, "\x01");
    if (text != "\x01") {
        return text;
    }
    text = Store().GetString(key, "\x02");
    return text == "\x02" ? std::nullopt : std::optional<std::string>(text);
}

bool SaveStore::HoldsNumberOrNothing(const std::string& key) const {
    // Two different defaults tell a number from a text. A stored 7 answers 7 both times, while a
    // text yields each default in turn and the two differ.
    return !Store().HasKey(key) ||
           Store().GetInt64(key, INT64_MIN) == Store().GetInt64(key, INT64_MAX);
}

std::optional<SaveStore::Damage> SaveStore::FindDamage() const {
    // Each reader is reduced to yes or no with a reason. The lambdas capture nothing, which lets
    // them be stored as plain function pointers.
    const std::pair<const char*, bool (*)(std::string_view, std::string*)> records[] = {
        {kBaseData, [](std::string_view text,
                       std::string* f) { return CheckedBaseData(text, f).has_value(); }},
        {kNewAndSavePiece,
         [](std::string_view text, std::string* f) {
             return CheckedCurrentAndStored(text, f).has_value();
         }},
        {kBoardKey, [](std::string_view text,
                       std::string* f) { return SaveRecords::ParseBoard(text, f).has_value(); }},
        {kAddStepTime,
         [](std::string_view text, std::string* f) {
             return SaveRecords::ParseAddStepTime(text, f).has_value();
         }},
        {kAdvert, [](std::string_view text,
                     std::string* f) { return SaveRecords::ParseAdvert(text, f).has_value(); }},
        {kStatisKey,
         [](std::string_view text, std::string* f) {
             return SaveRecords::ParseStatistics(text, f).has_value();
         }},
    };
    // The first damage found ends the search, the two number records coming before the text
    // records, so only one record is named in the log.
    for (const char* key : {kHasData, kStep}) {
        if (!HoldsNumberOrNothing(key)) {
            return Damage{key, "it holds text where a number belongs"};
        }
    }
    for (const auto& [key, reads] : records) {
        const auto text = RecordText(key);
        if (!text) {
            return Damage{key, "it holds a number where text belongs"};
        }
        std::string why;
        // An absent or empty record belongs to a fresh game and is no damage; the readers also
        // must not be given an empty text.
        if (!text->empty() && !reads(*text, &why)) {
            return Damage{key, "\"" + SaveRecords::Excerpt(*text) + "\": " + why};
        }
    }
    return std::nullopt;
}

void SaveStore::KeepCopyBeforeClearing(const std::string& record, const std::string& fault) {
    const std::string line =
        "The saved game cannot be read: the record \"" + record + "\" " + fault + ". ";
    // File and description are taken before any switch to the throw-away copy, so the messages
    // below name the player's own save.
    const std::filesystem::path file = Store().File();
    const std::string where = Store().Describe();
    if (where.empty()) {
        engine::Log::Error(line + "The store keeps no file to copy. A new game starts.");
        return;
    }
    std::string error;
    // Each way out leaves the caller free to call Clear: either a copy exists, or there is no file
    // to copy, or the store has been switched and the clearing no longer touches the original
    // save.
    if (const auto copy = Store().KeepCopy(&error)) {
        engine::Log::Error(line + "A copy of the save is kept as " + *copy +
                           ". A new game starts.");
        Tell({Notice::SetAside, engine::WriteFault::None});
        return;
    }
    // Clearing without a copy would lose the game for good: the save is left as it is.
    engine::Preferences::SwitchToThrowAwayCopy();
    const std::string kept = file.empty() ? "The save in " + where : "The file " + file.string();
    engine::Log::Error(line + error + ". " + kept +
                       " is left as it is, and this game is not saved until it is closed.");
    Tell({Notice::PlayingWithoutSave, engine::WriteFault::None});
}

// ---- The records ------------------------------------------------------------------------------

void SaveStore::WriteBaseData() {
    const GameState& data = GameState::Instance();
    SetString(kBaseData, SaveRecords::Format(SaveRecords::BaseData{data.m_score, data.m_watch,
                                                                   data.m_itemLibrary}));
}

bool SaveStore::ReadBaseData() {
    GameState& data = GameState::Instance();
    const std::string text = RecordText(kBaseData).value_or("");
    std::string fault;
    auto record = text.empty() ? std::nullopt : CheckedBaseData(text, &fault);
    if (record) {
        // Values out of range are corrected in the record itself and logged, before any of them
        // reaches GameState.
        SaveChecks::CheckBaseData(*record, LookUpPiece, ReportTo(kBaseData));
        data.SetScore(record->score);
        data.SetWatch(record->watch);
        data.m_itemLibrary = std::move(record->library);
    } else {
        data.SetScore(0);
        data.SetWatch(0);
        data.m_itemLibrary.clear();
        // A fresh game starts with one of each item of the bar.
        for (int id : kItemBarPieces) {
            data.m_itemLibrary.emplace_back(id, 1);
        }
    }
    // False only for a text that could not be read, in which case the fresh-game values are in
    // place all the same.
    return record || text.empty();
}

void SaveStore::WriteCurrentAndStored() {
    const GameState& data = GameState::Instance();
    SetString(kNewAndSavePiece, SaveRecords::Format(SaveRecords::CurrentAndStoredPieces{
                                    data.m_currentPiece != nullptr ? data.m_currentPiece->m_id : 0,
                                    data.m_storedPiece != nullptr ? data.m_storedPiece->m_id : 0}));
}

// A fresh game's first piece is drawn without the bookkeeping of a turn's draw.
bool SaveStore::ReadCurrentAndStored() {
    GameState& data = GameState::Instance();
    const std::string text = RecordText(kNewAndSavePiece).value_or("");
    std::string fault;
    const auto record = text.empty() ? std::nullopt : CheckedCurrentAndStored(text, &fault);
    if (record) {
        data.SetCurrentPiece(data.GetPieceData(record->newPieceId));
        // An id that the table does not hold gives a null piece, which is the empty slot. The
        // current piece has passed that check in CheckedCurrentAndStored.
        data.SetStoredPiece(data.GetPieceData(record->savePieceId));
    } else {
        data.SetCurrentPiece(PieceWeights::Instance().GetNewPiece());
        data.SetStoredPiece(nullptr);
    }
    return record || text.empty();
}

void SaveStore::WriteBoard() {
    // Without a board the record is left as it is, so a write made before the cells exist does not
    // replace a saved board with an empty one.
    const auto* cells = BoardCells();
    if (cells == nullptr) {
        return;
    }
    std::vector<SavedCell> saved;
    saved.reserve(cells->size());
    for (const BoardCell* cell : *cells) {
        saved.push_back(SaveDataOf(*cell));
    }
    SetString(kBoardKey, m_boardRecord.Format(saved));
}

bool SaveStore::ReadBoard() {
    GameState& data = GameState::Instance();
    // Emptied before anything is read, so cells of an earlier game do not survive when the record
    // is empty or unreadable.
    data.m_savedCells.clear();
    const std::string text = RecordText(kBoardKey).value_or("");
    if (text.empty()) {
        return true;
    }
    std::string fault;
    auto cells = SaveRecords::ParseBoard(text, &fault);
    if (!cells) {
        return false;
    }
    SaveChecks::CheckBoard(*cells, LookUpPiece, ReportTo(kBoardKey));
    for (SavedCell& cell : *cells) {
        // The tag is copied out first, because the right side of the assignment below is evaluated
        // before the index and has then already moved the cell. ParseBoard lets a tag appear only
        // once, so no entry overwrites another.
        const int tag = cell.m_cellTag;
        data.m_savedCells[tag] = std::make_shared<SavedCell>(std::move(cell));
    }
    return true;
}

void SaveStore::WriteStep() {
    SetInt(kStep, GameState::Instance().m_step);
}

// The setter stores the configured maximum whatever it is given.
bool SaveStore::ReadStep() {
    // A missing key counts as readable and takes the configured number; only a text makes this
    // false.
    const bool readable = HoldsNumberOrNothing(kStep);
    GameState::Instance().SetStep(Store().HasKey(kStep) && readable ? GetInt(kStep)
                                                                    : Constants::Instance().m_step);
    return readable;
}

void SaveStore::WriteAddStepTime() {
    // The stamp and the step count belong together. In one commit, neither can be saved without
    // the other.
    Commit commit(*this);
    SetString(kAddStepTime,
              SaveRecords::FormatAddStepTime(GameState::Instance().m_lastAddStepTime));
    WriteStep();
}

bool SaveStore::ReadAddStepTime() {
    GameState& data = GameState::Instance();
    const std::string text = RecordText(kAddStepTime).value_or("");
    std::string fault;
    const auto seconds = text.empty() ? std::nullopt : SaveRecords::ParseAddStepTime(text, &fault);
    // With no readable record, the stamp starts from what GetTimeStamp answers now.
    data.m_lastAddStepTime =
        seconds ? SaveChecks::CheckStamp(*seconds, ReportTo(kAddStepTime)) : data.GetTimeStamp();
    return seconds || text.empty();
}

void SaveStore::WriteAdvert() {
    const GameState& data = GameState::Instance();
    SetString(kAdvert,
              SaveRecords::Format(SaveRecords::Advert{data.m_rescueUsed, data.m_refilledItems}));
}

bool SaveStore::ReadAdvert() {
    GameState& data = GameState::Instance();
    // The defaults are set before the early returns, so a missing record does not leave the
    // previous game's rescue flag or refilled items in place.
    data.m_rescueUsed = false;
    data.m_refilledItems.clear();
    const std::string text = RecordText(kAdvert).value_or("");
    if (text.empty()) {
        return true;
    }
    std::string fault;
    auto record = SaveRecords::ParseAdvert(text, &fault);
    if (!record) {
        return false;
    }
    // The parsed record holds the flag only as a bool, so the number as stored is read again for
    // the check and its report. Split gives at least one field, which makes front() valid.
    const auto flag = SaveRecords::ParseInt(SaveRecords::Split(text, ',').front());
    SaveChecks::CheckAdvert(*record, flag.value_or(0), ReportTo(kAdvert));
    data.m_rescueUsed = record->rescueUsed;
    data.m_refilledItems = std::move(record->buySkillList);
    return true;
}

void SaveStore::WriteStatistics() {
    // During a turn, several calls leave just one pending mark, and the record is written once,
    // with the final counts, when the turn's commit closes.
    if (m_turnOpen) {
        m_statisticsPending = true;
        return;
    }
    WriteStatisticsRecord();
}

void SaveStore::WriteStatisticsRecord() {
    // Lowered here for both routes, the direct call and EndCommit. If the commit fails,
    // m_rewriteAll takes over and the record is written again with the rest.
    m_statisticsPending = false;
    const PlayStatistics& statistics = PlayStatistics::Instance();
    SetString(kStatisKey,
              SaveRecords::Format(SaveRecords::StatisticsRecord{
                  statistics.m_rewardViews, statistics.m_stepsUsed, statistics.m_mergeCount,
                  statistics.m_drawnPieces, statistics.m_piecesMade, statistics.m_skillUses}));
}

bool SaveStore::ReadStatistics() {
    PlayStatistics& statistics = PlayStatistics::Instance();
    const std::string text = RecordText(kStatisKey).value_or("");
    std::string fault;
    auto record = text.empty() ? std::nullopt : SaveRecords::ParseStatistics(text, &fault);
    if (record) {
        SaveChecks::CheckStatistics(*record, ReportTo(kStatisKey));
    }
    // Without a record the counts and lists become zero and empty, so the statistics of a previous
    // game do not run on into this one.
    const SaveRecords::StatisticsRecord values =
        record ? std::move(*record) : SaveRecords::StatisticsRecord{};
    statistics.m_rewardViews = values.rewardViews;
    statistics.m_stepsUsed = values.stepsUsed;
    statistics.m_mergeCount = values.mergeCount;
    statistics.m_drawnPieces = values.drawnPieces;
    statistics.m_piecesMade = values.piecesMade;
    statistics.m_skillUses = values.skillUses;
    return record || text.empty();
}

}  // namespace hexmerge
