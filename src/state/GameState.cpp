// The store of the game in progress: pieces, items, score, steps and watch, with change events.
#include "state/GameState.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>

#include "board/PieceCatalogue.h"
#include "board/PieceData.h"
#include "board/PieceIds.h"
#include "board/PieceTableReader.h"
#include "board/SkillTable.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "motion/RoutineHost.h"
#include "state/PieceWeights.h"
#include "state/PlayStatistics.h"
#include "state/SavedGame.h"
#include "state/WeightTableReader.h"
#include "tables/ConfigError.h"
#include "tables/Constants.h"
#include "tables/DropTable.h"
#include "tables/Texts.h"

namespace hexmerge {
namespace {
std::unique_ptr<GameState>& Slot() {
    static std::unique_ptr<GameState> instance;
    return instance;
}

}  // namespace

GameState& GameState::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new GameState());
    }
    return *slot;
}

void GameState::ResetInstance() {
    Slot().reset();
}

// The weights look pieces up by id, so they follow the piece table.
void GameState::Init(int languageId) {
    PieceTableReader config;
    std::vector<SkillData> skills = std::move(config.m_skills);
    PieceCatalogue::Instance().Load(std::move(config));
    RequireNamedRows();
    Constants::Instance().Init();
    PieceWeights::Instance().Init();
    DropTable::Instance().Init();
    RequireDropsMatchPieces();
    Texts::Instance().Init(languageId);
    SkillTable::Instance().Init(std::move(skills));
    // A save of another format version cannot be read as this one: it is dropped. A first start
    // has no version (0), so it always clears, which deletes nothing.
    if (SavedGame* saved = SavedGame::Current()) {
        saved->DropOtherVersion(m_version);
    }
    LoadSavedGame();
    StartStepClock();
}

// The clock never ends by itself, so it does not count as an animation in flight.
void GameState::StartStepClock() {
    RoutineHost* host = RoutineHost::Instance();
    const engine::RoutineHandle clock = host->StartRoutine(StepClock());
    engine::RoutineScheduler::MarkBackground(clock);
}

// Credits one step per elapsed period of real time; the remainder of a period carries over and
// a clock set back moves the stamp back with it.
engine::Routine GameState::StepClock() {
    co_await engine::NextFrame{};
    while (true) {
        GameState& data = GameState::Instance();
        const std::int64_t now = GetTimeStamp();
        const std::int64_t period = Constants::Instance().m_secondsPerStep;
        if (now < data.m_lastAddStepTime) {
            data.m_lastAddStepTime = now;
        } else if (period > 0 && now - data.m_lastAddStepTime >= period) {
            const std::int64_t periods = (now - data.m_lastAddStepTime) / period;
            data.m_lastAddStepTime += period * periods;
            data.SetStep(engine::SaturatingAdd(data.m_step, periods));
            if (SavedGame* saved = SavedGame::Current()) {
                saved->WriteAddStepTime();
            }
        }
        co_await engine::NextFrame{};
    }
}

void GameState::LoadSavedGame() {
    if (SavedGame* saved = SavedGame::Current()) {
        saved->Read();
    }
}

// The read finds no records and lays down a new game.
void GameState::Reset() {
    if (SavedGame* saved = SavedGame::Current()) {
        saved->Clear();
        saved->Read();
    }
}

// Seconds since 1970-01-01 00:00:00 local time, rounded to the nearest second, a half to even.
// A clock far outside any date (a manual clock set to 1e19) is held at the ends of the range.
std::int64_t GameState::GetTimeStamp() {
    const double seconds = std::nearbyint(engine::LocalTime::Current().Now());
    if (!(seconds > -static_cast<double>(kMaxTimeStamp))) {
        return -kMaxTimeStamp;
    }
    if (seconds > static_cast<double>(kMaxTimeStamp)) {
        return kMaxTimeStamp;
    }
    return static_cast<std::int64_t>(seconds);
}

// The rules name some rows of the piece table; a table without them cannot be played, so this
// is found at start-up rather than in the middle of a game.
void GameState::RequireNamedRows() const {
    for (int id : kPiecesTheCodeNames) {
        if (GetPieceData(id) == nullptr) {
            throw ConfigError(std::string(PieceTableReader::kXmlPath) +
                              ": the piece table has no piece " + std::to_string(id));
        }
    }
    GetPieceData(PieceType::Tomb, 1);
    GetPieceData(PieceType::Stone, 1);
}

// A pickup looks up the drop of the piece it takes and the pieces that drop grants; a name
// missing from either table would only show as a crash when a player collects it.
void GameState::RequireDropsMatchPieces() const {
    const auto& drops = DropTable::Instance().m_drops;
    for (const auto& [id, piece] : PieceCatalogue::Instance().m_piecesById) {
        if (piece->m_dropId > 0 && drops.count(piece->m_dropId) == 0) {
            throw ConfigError("Configer/Config: piece " + std::to_string(id) + " carries drop " +
                              std::to_string(piece->m_dropId) +
                              ", which the drop table Configer/Drop lacks");
        }
    }
    for (const auto& [dropId, drop] : drops) {
        for (std::size_t group = 0; group < drop.m_groups.size(); ++group) {
            for (const DropItem& item : drop.m_groups[group].m_items) {
                if (item.m_dropType == DropType::Piece && GetPieceData(item.m_id) == nullptr) {
                    throw ConfigError("Configer/Drop: drop " + std::to_string(dropId) + ", group " +
                                      std::to_string(group + 1) + " gives piece " +
                                      std::to_string(item.m_id) +
                                      ", which the piece table Configer/Config lacks");
                }
            }
        }
    }
}

void GameState::SetScore(int value) {
    m_score = value;
    OnScoreChange.Fire();
}

void GameState::SetStep(int /*value*/) {
    m_step = Constants::Instance().m_maxStep;
    OnStepChange.Fire();
}

void GameState::SetWatch(int value) {
    m_watch = std::max(value, 0);
    OnClockChange.Fire();
}

void GameState::SetReadyPiece(const PieceData* value) {
    m_readyPiece = value;
    OnReadyPieceChange.Fire();
}

void GameState::SetCurrentPiece(const PieceData* data) {
    m_currentPiece = data;
    OnCurrentPieceChange.Fire();
}

void GameState::SetStoredPiece(const PieceData* data) {
    m_storedPiece = data;
    OnStoredPieceChange.Fire();
}

void GameState::DrawNewPiece() {
    const PieceData* drawn = PieceWeights::Instance().GetNewPiece();
    if (drawn == nullptr) {
        ReportEmptyDraw();
    }
    CloseDraw(drawn);
}

// The watch turn is spent even when nothing was drawn, so a tier emptied by the watch serves
// again once the watch has run out.
void GameState::CloseDraw(const PieceData* drawn) {
    if (drawn != nullptr) {
        m_currentPiece = drawn;
        PlayStatistics::Instance().CountDraw(drawn->m_id);
    }
    SetStep(m_step - 1);
    SetWatch(m_watch - 1);
    OnCurrentPieceChange.Fire();
}

void GameState::ReportEmptyDraw() const {
    const auto* tier = PieceWeights::Instance().TierInForce();
    const std::string tierName =
        tier != nullptr ? "the tier of score " + std::to_string(tier->first) : "no tier";
    const std::string kept =
        m_currentPiece != nullptr ? std::to_string(m_currentPiece->m_id) : "none";
    const std::string when =
        " at score " + std::to_string(m_score) + " with watch " + std::to_string(m_watch);
    const std::string fault = std::string(WeightTableReader::kXmlPath) + ": " + tierName +
                              " has no candidate of positive weight" + when +
                              "; this is a configuration fault of the weight table.";
    engine::Log::Error(fault + " The current piece stays " + kept + ".");
}

// Drawing before anything moves lets an empty draw leave both slots as they were, instead of
// leaving the game without a current piece.
void GameState::SwapCurrentAndStored() {
    if (m_storedPiece != nullptr) {
        std::swap(m_currentPiece, m_storedPiece);
        OnStoredPieceChange.Fire();
        OnCurrentPieceChange.Fire();
    } else {
        const PieceData* drawn = PieceWeights::Instance().GetNewPiece();
        if (drawn == nullptr) {
            ReportEmptyDraw();
            return;
        }
        m_storedPiece = std::exchange(m_currentPiece, nullptr);
        OnStoredPieceChange.Fire();
        CloseDraw(drawn);
    }
    if (SavedGame* saved = SavedGame::Current()) {
        saved->WriteCurrentAndStored();
    }
}

std::shared_ptr<SavedCell> GameState::GetSavedCell(int tag) const {
    auto it = m_savedCells.find(tag);
    return it != m_savedCells.end() ? it->second : nullptr;
}

void GameState::AddLibraryItem(int id, int num) {
    auto it = std::find_if(m_itemLibrary.begin(), m_itemLibrary.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == m_itemLibrary.end()) {
        m_itemLibrary.emplace_back(id, 0);
        it = std::prev(m_itemLibrary.end());
    }
    it->second = engine::SaturatingAdd(it->second, num);
    OnLibraryChange.Fire(id, it->second);
}

void GameState::RemoveLibraryItem(int id) {
    auto it = std::find_if(m_itemLibrary.begin(), m_itemLibrary.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == m_itemLibrary.end() || it->second <= 0) {
        return;
    }
    it->second -= 1;
    OnLibraryChange.Fire(id, it->second);
}

int GameState::LibraryItemCount(int id) const {
    for (const auto& [pieceId, count] : m_itemLibrary) {
        if (pieceId == id) {
            return count;
        }
    }
    return 0;
}

const PieceData* GameState::GetPieceData(PieceType type, int level) const {
    return PieceCatalogue::Instance().GetPieceData(type, level);
}

const PieceData* GameState::GetPieceData(int id) const {
    return PieceCatalogue::Instance().GetPieceData(id);
}

int GameState::GetMaxLevel(PieceType type) const {
    return PieceCatalogue::Instance().GetMaxLevel(type);
}

const PieceData* GameState::GetNextLevelPiece(const PieceData* piece, int groupSize) const {
    return PieceCatalogue::Instance().GetNextLevelPiece(piece, groupSize);
}

}  // namespace hexmerge
