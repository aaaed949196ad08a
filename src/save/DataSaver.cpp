/*
 * Keeps the running game as named records in the preferences store and moves it between there and
 * the state singletons. Read checks the records before it loads them: if one is damaged, the save
 * is copied aside and cleared, so the readers that follow find nothing and fall back to a new
 * game's values. Each record has a writer and a reader that share its key, while SaveRecords
 * formats and parses the text. SetInt and SetString also enter their key in a stored list, from
 * which Clear knows what to delete.
 */
#include "save/DataSaver.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "board/Checker.h"
#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "rules/GameLogic.h"
#include "save/SaveCheckerData.h"
#include "save/SaveRecords.h"
#include "shell/Main.h"
#include "skills/IBuff.h"
#include "state/Data.h"
#include "state/Data_RandomPiece.h"
#include "state/Data_Statis.h"
#include "tables/Data_Constant.h"

namespace hexmerge {
namespace {

// These names are the keys in the store, so renaming one makes existing saves read as if that
// record were missing.
constexpr const char* kSetKeyList = "SetKeyList";
constexpr const char* kVersion = "Version";
constexpr const char* kHasData = "HasData";
constexpr const char* kBaseData = "BaseData";
constexpr const char* kNewAndSavePiece = "NewAndSavePiece";
constexpr const char* kCheckerboard = "Checkerboard";
constexpr const char* kStep = "Step";
constexpr const char* kAddStepTime = "AddStepTime";
constexpr const char* kAdvert = "Advert";
constexpr const char* kStatis = "Statis";

// The items every fresh game starts with, one of each.
constexpr int kInitialItems[] = {605, 606, 607, 608};

// The keys of the saved game itself. A save laid out by hand (the headless driver's --pref)
// holds some of them without having listed them; Clear must delete those too.
constexpr const char* kOwnedKeys[] = {kHasData, kBaseData,    kNewAndSavePiece, kCheckerboard,
                                      kStep,    kAddStepTime, kAdvert,          kStatis};

// The list is stored joined by commas, so a key must not contain one: "A,B" comes back as the two
// keys A and B.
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

// Prefers the game logic that Main holds and falls back to the static instance. A board without
// cells also answers null, so that WriteCheckerboard leaves the stored board alone instead of
// replacing it with an empty one.
const std::vector<Checker*>* BoardCells() {
    const GameLogic* logic = Main::Instance != nullptr ? Main::Instance->m_gameLogic : nullptr;
    if (logic == nullptr) {
        logic = GameLogic::Instance;
    }
    if (logic == nullptr || logic->m_cherkerList.empty()) {
        return nullptr;
    }
    return &logic->m_cherkerList;
}

// The stamp of an emptied cell is not part of the save.
SaveCheckerData SaveDataOf(const Checker& cell) {
    // An empty cell is written with piece 0 and index 0, even if it still carries the index of an
    // earlier piece. Of a buff only the id is kept.
    SaveCheckerData data;
    data.m_checkerTag = cell.m_tag;
    data.m_pieceId = cell.m_pieceData != nullptr ? cell.m_pieceData->m_id : 0;
    data.m_dataIndex = cell.m_pieceData != nullptr ? cell.m_dataIndex : 0;
    data.m_scoreCoefficient = cell.m_scoreCoefficient;
    for (const auto& buff : cell.m_buffList) {
        data.m_buffIdList.push_back(buff->m_id);
    }
    return data;
}

std::string UnknownPiece(int id, const std::string& what) {
    return what + " is piece " + std::to_string(id) + ", which the piece table does not hold";
}

// What a record's text says once it is checked against the piece table as well; none, with
// `fault` set, when it cannot be the writers' text.
std::optional<SaveRecords::BaseData> CheckedBaseData(std::string_view text, std::string* fault) {
    auto record = SaveRecords::ParseBaseData(text, fault);
    if (!record) {
        return std::nullopt;
    }
    // One unknown item rejects the whole record: were 606 not in the table, a library of 605 and
    // 606 would not be read as 605 alone.
    for (const auto& [id, count] : record->library) {
        if (Data::Instance().GetPieceData(id) == nullptr) {
            *fault = UnknownPiece(id, "an item of the library");
            return std::nullopt;
        }
    }
    return record;
}

// A stored piece that the table lacks reads as an empty slot; a current piece that it lacks
// would leave the game without a piece to place.
std::optional<SaveRecords::NewAndSavePiece> CheckedNewAndSavePiece(std::string_view text,
                                                                   std::string* fault) {
    auto record = SaveRecords::ParseNewAndSavePiece(text, fault);
    // When parsing has failed, the lookup is skipped and the empty record goes back with the
    // parser's own fault.
    if (record && Data::Instance().GetPieceData(record->newPieceId) == nullptr) {
        *fault = UnknownPiece(record->newPieceId, "the current piece");
        return std::nullopt;
    }
    return record;
}

}  // namespace

DataSaver::~DataSaver() {
    // The scene owns the object; once it is gone the next Instance() must build a fresh one.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

// Builds the object on first use and again after the scene has destroyed it, so callers should not
// hold the reference beyond the scene. The key list is loaded before a caller can write, because
// ListKey on an unloaded list would store one without the earlier keys.
DataSaver& DataSaver::Instance() {
    if (s_instance == nullptr) {
        engine::GameObject* host = engine::GameObject::Create("DataSaver");
        s_instance = host->AddComponent<DataSaver>();
        s_instance->LoadKeyList();
    }
    return *s_instance;
}

engine::PreferencesStore& DataSaver::Store() {
    return engine::Preferences::Instance();
}

// Owned keys found in the store but not in its list are added in memory only; they reach the
// stored list with the next SaveSetKeyList.
void DataSaver::LoadKeyList() {
    m_keyList = SplitKeyList(Store().GetString(kSetKeyList));
    for (const char* key : kOwnedKeys) {
        if (!IsListed(key) && Store().HasKey(key)) {
            m_keyList.emplace_back(key);
        }
    }
}

bool DataSaver::IsListed(const std::string& key) const {
    return std::find(m_keyList.begin(), m_keyList.end(), key) != m_keyList.end();
}

// The list is stored again only for a key that is new to it, so later writes of the same key touch
// the value alone.
void DataSaver::ListKey(const std::string& key) {
    if (!IsListed(key)) {
        m_keyList.push_back(key);
        SaveSetKeyList();
    }
}

void DataSaver::SaveSetKeyList() {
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
void DataSaver::SetInt(const std::string& key, int value) {
    engine::PreferencesBatch batch(Store());
    ListKey(key);
    Store().SetInt(key, value);
}

void DataSaver::SetString(const std::string& key, const std::string& value) {
    engine::PreferencesBatch batch(Store());
    ListKey(key);
    Store().SetString(key, value);
}

int DataSaver::GetInt(const std::string& key, int defaultValue) const {
    return Store().GetInt(key, defaultValue);
}

std::string DataSaver::GetString(const std::string& key, const std::string& defaultValue) const {
    return Store().GetString(key, defaultValue);
}

void DataSaver::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}

int DataSaver::m_Version() const {
    return Store().GetInt(kVersion);
}

// The version goes straight to the store, past the key list, so writing it here does not put it
// among the keys that Clear deletes.
void DataSaver::m_Version(int value) {
    Store().SetInt(kVersion, value);
}

// Works from the list, so keys outside kOwnedKeys that were written through SetInt or SetString go
// too. The emptied list is stored in the same batch as the deletions.
void DataSaver::Clear() {
    engine::PreferencesBatch batch(Store());
    for (const std::string& key : m_keyList) {
        Store().DeleteKey(key);
    }
    m_keyList.clear();
    SaveSetKeyList();
}

// ---- The whole game ---------------------------------------------------------------------------

void DataSaver::Read() {
    // Damage in a single record discards the whole save, rather than mixing its good records with
    // the defaults of a new game. The copy has to be made before Clear, which removes what it
    // would hold.
    if (auto damage = FindDamage()) {
        KeepDamagedSave(*damage);
        Clear();
    }
    ReadBaseData();
    ReadNewAndSavePiece();
    ReadCheckerboard();
    ReadStep();
    ReadAddStepTime();
    ReadAdvert();
    ReadStatis();
    // A game laid down earlier ends here. Without the flag, what the readers have just put into
    // the state is written out, so the first piece drawn is still the same after a restart.
    if (GetInt(kHasData) != 0) {
        return;
    }
    LayDownFreshGame();
}

// The board record is first written at the end of the first turn.
void DataSaver::LayDownFreshGame() {
    // The flag shares a batch with the records, so that a half-written game does not count as a
    // saved one.
    engine::PreferencesBatch batch(Store());
    SetInt(kHasData, 1);
    m_Version(Data::Instance().m_version);
    WriteBaseData();
    WriteNewAndSavePiece();
    WriteStep();
    WriteAddStepTime();
    WriteAdvert();
    WriteStatis();
}

// Saves these four records in one batch. The step time, the advert record and the statistics are
// not included and need their own writers called.
void DataSaver::Write() {
    engine::PreferencesBatch batch(Store());
    WriteBaseData();
    WriteNewAndSavePiece();
    WriteCheckerboard();
    WriteStep();
}

// A key that holds a number answers whatever default it is given; a text answers itself.
std::optional<std::string> DataSaver::RecordText(const std::string& key) const {
    if (!Store().HasKey(key)) {
        return std::string();
    }
    // Two different defaults tell a number from a text that equals one of them. A number gives
    // \x01 and then \x02, hence none; a stored text \x01 gives itself both times and is returned.
    std::string text = Store().GetString(key, "\x01");
    if (text != "\x01") {
        return text;
    }
    text = Store().GetString(key, "\x02");
    return text == "\x02" ? std::nullopt : std::optional<std::string>(text);
}

bool DataSaver::HoldsNumberOrNothing(const std::string& key) const {
    // A stored 5 gives 5 for both defaults, while a text gives INT_MIN and INT_MAX, which differ.
    return !Store().HasKey(key) || Store().GetInt(key, INT_MIN) == Store().GetInt(key, INT_MAX);
}

std::optional<DataSaver::Damage> DataSaver::FindDamage() const {
    // The lambdas capture nothing, which lets them convert to the plain function pointers of this
    // table. A new text record needs an entry here, or Read would load it without this check.
    const std::pair<const char*, bool (*)(std::string_view, std::string*)> records[] = {
        {kBaseData, [](std::string_view text,
                       std::string* f) { return CheckedBaseData(text, f).has_value(); }},
        {kNewAndSavePiece,
         [](std::string_view text, std::string* f) {
             return CheckedNewAndSavePiece(text, f).has_value();
         }},
        {kCheckerboard,
         [](std::string_view text, std::string* f) {
             return SaveRecords::ParseCheckerboard(text, f).has_value();
         }},
        {kAddStepTime,
         [](std::string_view text, std::string* f) {
             return SaveRecords::ParseAddStepTime(text, f).has_value();
         }},
        {kAdvert, [](std::string_view text,
                     std::string* f) { return SaveRecords::ParseAdvert(text, f).has_value(); }},
        {kStatis, [](std::string_view text,
                     std::string* f) { return SaveRecords::ParseStatis(text, f).has_value(); }},
    };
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
        // Empty text passes, whether stored or standing for a missing key, because the readers
        // take it for a record not written yet.
        if (!text->empty() && !reads(*text, &why)) {
            return Damage{key, "\"" + *text + "\": " + why};
        }
    }
    return std::nullopt;
}

void DataSaver::KeepDamagedSave(const Damage& damage) {
    std::string line = "The saved game cannot be read: the record \"" + damage.record + "\" is " +
                       "damaged (" + damage.fault + "). ";
    const std::filesystem::path file = Store().File();
    if (file.empty()) {
        line += "The store keeps no file to copy. ";
    } else {
        // A copy that fails does not stop the new game; its error takes the place of the file name
        // in the log line.
        const std::filesystem::path copy = engine::DamagedCopyName(file);
        std::string error;
        line += Store().BackupTo(copy, &error) ? "A copy of the save is kept as " + copy.string()
                                               : error;
        line += ". ";
    }
    engine::Log::Error(line + "A new game starts.");
}

// ---- The records ------------------------------------------------------------------------------

void DataSaver::WriteBaseData() {
    const Data& data = Data::Instance();
    SetString(kBaseData, SaveRecords::Format(SaveRecords::BaseData{data.m_score, data.m_watch,
                                                                   data.m_pieceLibDic}));
}

bool DataSaver::ReadBaseData() {
    Data& data = Data::Instance();
    // Absent text gives the start values and still answers true; only text that fails its check
    // answers false. The other readers of text records answer in the same way.
    const std::string text = RecordText(kBaseData).value_or("");
    std::string fault;
    auto record = text.empty() ? std::nullopt : CheckedBaseData(text, &fault);
    if (record) {
        data.m_Score(record->score);
        data.m_Watch(record->watch);
        data.m_pieceLibDic = std::move(record->library);
    } else {
        data.m_Score(0);
        data.m_Watch(0);
        data.m_pieceLibDic.clear();
        // The library is cleared first because emplace would keep a count that is already there;
        // each of the four items ends at one.
        for (int id : kInitialItems) {
            data.m_pieceLibDic.emplace_back(id, 1);
        }
    }
    return record || text.empty();
}

void DataSaver::WriteNewAndSavePiece() {
    const Data& data = Data::Instance();
    SetString(kNewAndSavePiece, SaveRecords::Format(SaveRecords::NewAndSavePiece{
                                    data.m_newPiece != nullptr ? data.m_newPiece->m_id : 0,
                                    data.m_savePiece != nullptr ? data.m_savePiece->m_id : 0}));
}

// A fresh game's first piece is drawn without the bookkeeping of a turn's draw.
bool DataSaver::ReadNewAndSavePiece() {
    Data& data = Data::Instance();
    const std::string text = RecordText(kNewAndSavePiece).value_or("");
    std::string fault;
    const auto record = text.empty() ? std::nullopt : CheckedNewAndSavePiece(text, &fault);
    if (record) {
        data.SetNewPiece(data.GetPieceData(record->newPieceId));
        data.SetSavePiece(data.GetPieceData(record->savePieceId));
    } else {
        data.SetNewPiece(Data_RandomPiece::Instance().GetNewPiece());
        data.SetSavePiece(nullptr);
    }
    return record || text.empty();
}

void DataSaver::WriteCheckerboard() {
    const auto* cells = BoardCells();
    if (cells == nullptr) {
        return;
    }
    std::vector<SaveCheckerData> saved;
    saved.reserve(cells->size());
    for (const Checker* cell : *cells) {
        saved.push_back(SaveDataOf(*cell));
    }
    SetString(kCheckerboard, SaveRecords::Format(saved));
}

bool DataSaver::ReadCheckerboard() {
    Data& data = Data::Instance();
    // Cleared first, so that neither a missing nor an unreadable record leaves the cells of an
    // earlier load behind.
    data.m_saveCheckerDataDic.clear();
    const std::string text = RecordText(kCheckerboard).value_or("");
    if (text.empty()) {
        return true;
    }
    std::string fault;
    auto cells = SaveRecords::ParseCheckerboard(text, &fault);
    if (!cells) {
        return false;
    }
    for (SaveCheckerData& cell : *cells) {
        // The tag is taken before the cell is moved into its shared object. Were a tag to appear
        // twice, the later cell would replace the earlier one.
        const int tag = cell.m_checkerTag;
        data.m_saveCheckerDataDic[tag] = std::make_shared<SaveCheckerData>(std::move(cell));
    }
    return true;
}

void DataSaver::WriteStep() {
    SetInt(kStep, Data::Instance().m_step);
}

// The setter stores the configured maximum whatever it is given.
bool DataSaver::ReadStep() {
    // A missing key and a key that holds text both hand the configured value to the setter, but
    // only the text answers false.
    const bool readable = HoldsNumberOrNothing(kStep);
    Data::Instance().m_Step(Store().HasKey(kStep) && readable ? GetInt(kStep)
                                                              : Data_Constant::Instance().m_step);
    return readable;
}

void DataSaver::WriteAddStepTime() {
    // Time and step count go out in one batch, so a later Read does not pair a new time with an
    // old count. Both must be up to date in Data before this call.
    engine::PreferencesBatch batch(Store());
    SetString(kAddStepTime, SaveRecords::FormatAddStepTime(Data::Instance().m_lastAddStepTime));
    WriteStep();
}

bool DataSaver::ReadAddStepTime() {
    Data& data = Data::Instance();
    const std::string text = RecordText(kAddStepTime).value_or("");
    std::string fault;
    const auto seconds = text.empty() ? std::nullopt : SaveRecords::ParseAddStepTime(text, &fault);
    // Without a stored time the present time stamp is used, so a new game starts with no elapsed
    // time behind it.
    data.m_lastAddStepTime = seconds ? *seconds : data.GetTimeStamp();
    return seconds || text.empty();
}

void DataSaver::WriteAdvert() {
    const Data& data = Data::Instance();
    SetString(kAdvert, SaveRecords::Format(
                           SaveRecords::Advert{data.m_buyFiveEmptyChecker, data.m_buySkillList}));
}

bool DataSaver::ReadAdvert() {
    Data& data = Data::Instance();
    // The values of a new game are set first, so both early returns leave a complete state behind.
    data.m_buyFiveEmptyChecker = false;
    data.m_buySkillList.clear();
    const std::string text = RecordText(kAdvert).value_or("");
    if (text.empty()) {
        return true;
    }
    std::string fault;
    auto record = SaveRecords::ParseAdvert(text, &fault);
    if (!record) {
        return false;
    }
    data.m_buyFiveEmptyChecker = record->buyFiveEmptyChecker;
    data.m_buySkillList = std::move(record->buySkillList);
    return true;
}

void DataSaver::WriteStatis() {
    const Data_Statis& statis = Data_Statis::Instance();
    // The values are passed by position, so their order must match the fields of
    // SaveRecords::Statis.
    SetString(kStatis,
              SaveRecords::Format(SaveRecords::Statis{
                  statis.m_lookAdvertNum, statis.m_useStepNum, statis.m_fitCheckNum,
                  statis.m_creatNewPieceDic, statis.m_evolutionPieceDic, statis.m_castSkillDic}));
}

bool DataSaver::ReadStatis() {
    Data_Statis& statis = Data_Statis::Instance();
    const std::string text = RecordText(kStatis).value_or("");
    std::string fault;
    auto record = text.empty() ? std::nullopt : SaveRecords::ParseStatis(text, &fault);
    // A missing or unreadable record resets the statistics below to the defaults of Statis, so
    // none from an earlier game stay in the singleton.
    const SaveRecords::Statis values = record ? std::move(*record) : SaveRecords::Statis{};
    statis.m_lookAdvertNum = values.lookAdvertNum;
    statis.m_useStepNum = values.useStepNum;
    statis.m_fitCheckNum = values.fitCheckNum;
    statis.m_creatNewPieceDic = values.creatNewPieceDic;
    statis.m_evolutionPieceDic = values.evolutionPieceDic;
    statis.m_castSkillDic = values.castSkillDic;
    return record || text.empty();
}

}  // namespace hexmerge
