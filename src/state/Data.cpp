#include "state/Data.h"

#include <algorithm>

#include "board/ConfigDecode.h"
#include "board/ConfigError.h"
#include "board/Data_Skill.h"
#include "board/PieceData.h"

namespace hexmerge {
namespace {
std::unique_ptr<Data>& Slot() {
    static std::unique_ptr<Data> instance;
    return instance;
}

int LevelStepFor(int fitNum) {
    if (fitNum <= 4) {
        return 1;
    }
    return fitNum <= 6 ? 2 : 3;
}
}  // namespace

Data& Data::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Data());
    }
    return *slot;
}

void Data::ResetInstance() {
    Slot().reset();
}

void Data::Init() {
    ConfigDecode config;
    m_rows = std::move(config.m_rows);
    m_checkerDataLib = std::move(config.m_pieceDataDic);
    m_pieceDataDic = std::move(config.m_pieceDataDic2);
    Data_Skill::Instance().Init(std::move(config.m_skillDataList));
    RequireNamedRows();
}

// The rules name some rows of the piece table; a table without them cannot be played, so this
// is found at start-up rather than in the middle of a game.
void Data::RequireNamedRows() const {
    for (int id : {601, 603, 604, 605, 606, 607, 608}) {
        if (GetPieceData(id) == nullptr) {
            throw ConfigError("Configer/Config: the piece table has no piece " +
                              std::to_string(id));
        }
    }
    GetPieceData(PieceType::Tomb, 1);
    GetPieceData(PieceType::Stone, 1);
}

void Data::m_Score(int value) {
    m_score = value;
    OnScoreChange.Fire();
}

void Data::m_Watch(int value) {
    m_watch = std::max(value, 0);
    OnClockChange.Fire();
}

void Data::m_ReadyPiece(const PieceData* value) {
    m_readyPiece = value;
    OnReadyCheckerChange.Fire();
}

void Data::SetNewPiece(const PieceData* data) {
    m_newPiece = data;
    OnNewCheckerChange.Fire();
}

void Data::SetSavePiece(const PieceData* data) {
    m_savePiece = data;
    OnSaveCheckerChange.Fire();
}

std::shared_ptr<SaveCheckerData> Data::GetSaveCheckerData(int tag) const {
    auto it = m_saveCheckerDataDic.find(tag);
    return it != m_saveCheckerDataDic.end() ? it->second : nullptr;
}

void Data::AddLibPiece(int id, int num) {
    auto it = std::find_if(m_pieceLibDic.begin(), m_pieceLibDic.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == m_pieceLibDic.end()) {
        m_pieceLibDic.emplace_back(id, 0);
        it = std::prev(m_pieceLibDic.end());
    }
    it->second += num;
    OnPieceLibChange.Fire(id, it->second);
}

void Data::RemoveLibPiece(int id) {
    auto it = std::find_if(m_pieceLibDic.begin(), m_pieceLibDic.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == m_pieceLibDic.end() || it->second <= 0) {
        return;
    }
    it->second -= 1;
    OnPieceLibChange.Fire(id, it->second);
}

int Data::GetLibPieceNum(int id) const {
    for (const auto& [pieceId, count] : m_pieceLibDic) {
        if (pieceId == id) {
            return count;
        }
    }
    return 0;
}

const PieceData* Data::GetPieceData(PieceType type, int lv) const {
    auto it = m_checkerDataLib.find(type);
    if (it == m_checkerDataLib.end() || lv < 1 || lv > static_cast<int>(it->second.size())) {
        throw ConfigError("Configer/Config: the piece table has no level " + std::to_string(lv) +
                          " of kind " + std::to_string(static_cast<int>(type)));
    }
    return it->second[lv - 1];
}

const PieceData* Data::GetPieceData(int id) const {
    auto it = m_pieceDataDic.find(id);
    return it != m_pieceDataDic.end() ? it->second : nullptr;
}

int Data::GetMaxLv(PieceType type) const {
    auto it = m_checkerDataLib.find(type);
    return it != m_checkerDataLib.end() ? static_cast<int>(it->second.size()) : 0;
}

const PieceData* Data::GetNextLevelPieceData(const PieceData* checker, int fitNum) const {
    const int target = checker->m_lv + LevelStepFor(fitNum);
    auto it = m_checkerDataLib.find(checker->m_type);
    if (it != m_checkerDataLib.end() && target <= static_cast<int>(it->second.size())) {
        return it->second[target - 1];
    }
    return checker;
}

}  // namespace hexmerge
