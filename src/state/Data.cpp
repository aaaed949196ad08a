#include "state/Data.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/routine/Routine.h"
#include "ui/CoroutineDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/ConfigDecode.h"
#include "board/ConfigError.h"
#include "board/Data_Skill.h"
#include "board/PieceData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "save/DataSaver.h"
#include "shell/Main.h"
#include "state/Data_RandomPiece.h"
#include "state/Data_Statis.h"
#include "tables/Data_Constant.h"
#include "tables/Data_Drop.h"
#include "tables/Data_Language.h"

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

// The weights look pieces up by id, so they follow the piece table.
void Data::Init() {
    ConfigDecode config;
    m_rows = std::move(config.m_rows);
    m_checkerDataLib = std::move(config.m_pieceDataDic);
    m_pieceDataDic = std::move(config.m_pieceDataDic2);
    RequireNamedRows();
    Data_Constant::Instance().Init();
    Data_RandomPiece::Instance().Init();
    Data_Drop::Instance().Init();
    Data_Language::Instance().Init(Main::Instance != nullptr ? Main::Instance->m_languageId : 1);
    Data_Skill::Instance().Init(std::move(config.m_skillDataList));
    // A save of another format version cannot be read as this one: it is dropped. A first start
    // has no version (0), so it always clears, which deletes nothing.
    if (DataSaver::Instance().m_Version() != m_version) {
        DataSaver::Instance().Clear();
    }
    ReadData();
    StartStepClock();
}

// The clock never ends by itself, so it does not count as an animation in flight.
void Data::StartStepClock() {
    CoroutineDriver* host = CoroutineDriver::Instance();
    const engine::RoutineHandle clock = host->StartRoutine(AddStep());
    engine::RoutineScheduler::MarkBackground(clock);
}

// Credits one step per elapsed period of real time; the remainder of a period carries over and
// a clock set back moves the stamp back with it.
engine::Routine Data::AddStep() {
    co_await engine::NextFrame{};
    while (true) {
        Data& data = Data::Instance();
        const std::int64_t now = GetTimeStamp();
        const std::int64_t period = Data_Constant::Instance().m_addStepSpaceTime;
        if (now < data.m_lastAddStepTime) {
            data.m_lastAddStepTime = now;
        } else if (period > 0 && now - data.m_lastAddStepTime >= period) {
            const std::int64_t periods = (now - data.m_lastAddStepTime) / period;
            data.m_lastAddStepTime += period * periods;
            data.m_Step(data.m_step + static_cast<std::int32_t>(periods));
            DataSaver::Instance().WriteAddStepTime();
        }
        co_await engine::NextFrame{};
    }
}

void Data::ReadData() {
    DataSaver::Instance().Read();
}

// The read finds no records and lays down a new game.
void Data::Reset() {
    DataSaver::Instance().Clear();
    DataSaver::Instance().Read();
}

// Seconds since 1970-01-01 00:00:00 local time, rounded to the nearest second, a half to even.
std::int64_t Data::GetTimeStamp() {
    return static_cast<std::int64_t>(std::nearbyint(engine::LocalTime::Current().Now()));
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

void Data::m_Step(int /*value*/) {
    m_step = Data_Constant::Instance().m_maxStep;
    OnStepChange.Fire();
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

void Data::CreatNewPiece() {
    const PieceData* drawn = Data_RandomPiece::Instance().GetNewPiece();
    if (drawn == nullptr) {
        ReportEmptyDraw();
    }
    CloseDraw(drawn);
}

// The watch turn is spent even when nothing was drawn, so a tier emptied by the watch serves
// again once the watch has run out.
void Data::CloseDraw(const PieceData* drawn) {
    if (drawn != nullptr) {
        m_newPiece = drawn;
        Data_Statis::Instance().CreatNewPiece(drawn->m_id);
    }
    m_Step(m_step - 1);
    m_Watch(m_watch - 1);
    OnNewCheckerChange.Fire();
}

void Data::ReportEmptyDraw() const {
    const auto* tier = Data_RandomPiece::Instance().TierInForce();
    const std::string tierName =
        tier != nullptr ? "the tier of score " + std::to_string(tier->first) : "no tier";
    const std::string kept = m_newPiece != nullptr ? std::to_string(m_newPiece->m_id) : "none";
    const std::string when =
        " at score " + std::to_string(m_score) + " with watch " + std::to_string(m_watch);
    const std::string fault = "Configer/RamdomWeight: " + tierName +
                              " has no candidate of positive weight" + when +
                              "; this is a configuration fault of the weight table.";
    engine::Log::Error(fault + " The current piece stays " + kept + ".");
}

// Drawing before anything moves lets an empty draw leave both slots as they were, instead of
// leaving the game without a current piece.
void Data::ExchangeNewAndSave() {
    if (m_savePiece != nullptr) {
        std::swap(m_newPiece, m_savePiece);
        OnSaveCheckerChange.Fire();
        OnNewCheckerChange.Fire();
    } else {
        const PieceData* drawn = Data_RandomPiece::Instance().GetNewPiece();
        if (drawn == nullptr) {
            ReportEmptyDraw();
            return;
        }
        m_savePiece = std::exchange(m_newPiece, nullptr);
        OnSaveCheckerChange.Fire();
        CloseDraw(drawn);
    }
    DataSaver::Instance().WriteNewAndSavePiece();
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
