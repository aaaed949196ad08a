/*
 * Gives the skill tests a booted game, ways to lay out the board, and tools to see what a cast
 * changed. A test usually places pieces directly on cells, takes a snapshot, casts through the
 * skill manager and compares results and snapshots, running frames until the board settles where
 * an animation is involved. Snapshots hold the state at one moment, while the two recorders
 * collect library changes and log lines as they happen. Everything works on the game's global
 * instances, so a recorder has to be created after the setup and before the action it should
 * observe.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "rules/RulesController.h"
#include "skills/SkillManager.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "support/GameFixture.h"

namespace hexmerge::skilltesting {

// Ids of the test piece table, of the skills and of the buffs.
inline constexpr int kB1 = 101;
inline constexpr int kB2 = 102;
inline constexpr int kB5 = 105;  // the top basic level
inline constexpr int kAnimal = 201;
inline constexpr int kBird = 301;
inline constexpr int kTomb1 = 401;
inline constexpr int kTomb3 = 403;  // carries drop 1
inline constexpr int kStone1 = 501;
inline constexpr int kStone2 = 502;  // carries drop 2, never merges
inline constexpr int kSeedPiece = 604;

inline constexpr int kPickup = 1;
inline constexpr int kAxe = 2;
inline constexpr int kBow = 3;
inline constexpr int kShovel = 4;
inline constexpr int kScoreBonus = 5;
inline constexpr int kSeed = 6;
inline constexpr int kTrap = 7;
inline constexpr int kWatch = 8;
inline constexpr int kBomb = 9;
inline constexpr int kRefresh = 10;

inline constexpr int kSeedBuff = 1;
inline constexpr int kTrapBuff = 2;

// One cell as the rules see it.
struct CellState {
    // The defaults describe an untouched empty cell. The printing below leaves out cells equal to
    // them, and tests use a default state as the expectation for a cleared cell.
    int pieceId = 0;
    int placementStamp = 0;
    int scoreCoefficient = 100;
    std::vector<int> buffIds;
    // The defaulted comparison takes in new members by itself, but Snapshot() must fill them and
    // PrintTo should show them, or a difference cannot be found or read.
    friend bool operator==(const CellState&, const CellState&) = default;
};

// Everything a refused skill must leave as it was.
struct GameSnapshot {
    // In tag order, so the cell with tag t is at index t - 1.
    std::vector<CellState> cells;
    int score = 0;
    int step = 0;
    int watch = 0;
    // The three pieces are compared by address, so an equal copy of a table entry counts as a
    // different piece.
    const PieceData* newPiece = nullptr;
    const PieceData* savePiece = nullptr;
    const PieceData* readyPiece = nullptr;
    std::vector<std::pair<int, int>> library;
    int stepsUsed = 0;
    int mergeCount = 0;
    PlayStatistics::CountList skillUses;
    PlayStatistics::CountList piecesMade;
    bool handleEnable = true;
    std::size_t queuedCells = 0;
    // Makes a snapshot depend on running animations. Settle the board first if frames will run
    // between two snapshots that should be equal.
    std::size_t busyRoutines = 0;
    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// type it prints.
inline void PrintTo(const CellState& cell, std::ostream* os) {
    *os << "{piece " << cell.pieceId << ", stamp " << cell.placementStamp << ", coeff "
        << cell.scoreCoefficient << ", buffs";
    for (int id : cell.buffIds) {
        *os << " " << id;
    }
    *os << "}";
}

inline void PrintTo(const GameSnapshot& s, std::ostream* os) {
    *os << "\n  cells:";
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        const CellState& cell = s.cells[i];
        // Prints just the cells that differ from an untouched one, labelled with their tag, which
        // keeps a failure message for 37 cells readable.
        if (cell != CellState{}) {
            *os << " " << (i + 1) << "=";
            PrintTo(cell, os);
        }
    }
    *os << "\n  score " << s.score << ", step " << s.step << ", watch " << s.watch << ", new "
        << s.newPiece << ", saved " << s.savePiece << ", ready " << s.readyPiece << "\n  library:";
    for (const auto& [id, count] : s.library) {
        *os << " " << id << "x" << count;
    }
    *os << "\n  statistics: steps " << s.stepsUsed << ", merges " << s.mergeCount << ", casts";
    for (const auto& [id, count] : s.skillUses) {
        *os << " " << id << "x" << count;
    }
    *os << ", evolutions";
    for (const auto& [id, count] : s.piecesMade) {
        *os << " " << id << "x" << count;
    }
    *os << "\n  input " << s.handleEnable << ", queued " << s.queuedCells << ", animations "
        << s.busyRoutines << "\n";
}

// A booted game with its first frames run, and helpers to lay out cells and cast skills.
class SkillFixture : public testing::GameFixture {
protected:
    // Far more frames than any animation of these tests needs; reaching it means one hangs.
    static constexpr int kFrameBudget = 5000;

    // Each step relies on the one before: the start must have succeeded before frames are worth
    // running, and the rules must exist before a test uses them. A fatal failure here keeps the
    // test body from running.
    void SetUp() override {
        Boot();
        ASSERT_TRUE(m_main->Entered()) << m_main->StartupError();
        ASSERT_TRUE(RunUntilSettled());
        ASSERT_NE(RulesController::Instance, nullptr);
    }

    static GameState& Store() { return GameState::Instance(); }
    static const PieceData* Piece(int id) { return GameState::Instance().GetPieceData(id); }

    // Writes straight into the cell and takes no part in a player's turn. The stamp defaults to 0,
    // the value an empty cell has.
    void Put(int tag, int id, int stamp = 0) { Cell(tag).SetPiece(Piece(id), stamp); }
    int IdAt(int tag) const {
        const PieceData* piece = Cell(tag).m_pieceData;
        // 0 stands for an empty cell, as in CellState, so it must not be used as the id of a real
        // piece.
        return piece != nullptr ? piece->m_id : 0;
    }
    std::vector<int> TagsHolding(int id) const {
        std::vector<int> tags;
        for (int tag = 1; tag <= static_cast<int>(Logic().m_cells.size()); ++tag) {
            if (IdAt(tag) == id) {
                tags.push_back(tag);
            }
        }
        return tags;
    }
    std::vector<int> BuffIds(int tag) const {
        std::vector<int> ids;
        // Keeps the order in which the cell holds its buffs; comparisons with a list therefore
        // check the order too.
        for (const auto& buff : Cell(tag).m_buffs) {
            ids.push_back(buff->m_id);
        }
        return ids;
    }
    int Evolutions(int pieceId) const {
        for (const auto& [id, count] : PlayStatistics::Instance().m_piecesMade) {
            if (id == pieceId) {
                return count;
            }
        }
        // A piece that was never made has no entry in the statistics and counts as 0.
        return 0;
    }

    // The results a cast reported, in order; empty while it has not reported.
    struct CastRecord {
        std::vector<bool> results;
    };
    // The record is shared by the caller and the callback, so a report that arrives after the test
    // has dropped its pointer still writes to a living object. A skill that reports at once has
    // filled it before this returns, and a second report shows up as a second entry.
    std::shared_ptr<CastRecord> Cast(int tag, int skillId) {
        auto record = std::make_shared<CastRecord>();
        SkillManager::Instance().CastSkill(
            &Cell(tag), skillId, [record](bool success) { record->results.push_back(success); });
        return record;
    }

    // Copies the values, so later changes in the game do not reach an earlier snapshot. The piece
    // pointers are the exception: they still refer to the game's own data.
    GameSnapshot Snapshot() const {
        GameSnapshot snapshot;
        for (int tag = 1; tag <= static_cast<int>(Logic().m_cells.size()); ++tag) {
            const BoardCell& cell = Cell(tag);
            snapshot.cells.push_back(
                {IdAt(tag), cell.m_placementStamp, cell.m_scoreCoefficient, BuffIds(tag)});
        }
        const GameState& data = GameState::Instance();
        snapshot.score = data.Score();
        snapshot.step = data.Step();
        snapshot.watch = data.Watch();
        snapshot.newPiece = data.m_currentPiece;
        snapshot.savePiece = data.m_storedPiece;
        snapshot.readyPiece = data.ReadyPiece();
        snapshot.library = data.m_itemLibrary;
        const PlayStatistics& statistics = PlayStatistics::Instance();
        snapshot.stepsUsed = statistics.m_stepsUsed;
        snapshot.mergeCount = statistics.m_mergeCount;
        snapshot.skillUses = statistics.m_skillUses;
        snapshot.piecesMade = statistics.m_piecesMade;
        snapshot.handleEnable = Logic().m_inputEnabled;
        snapshot.queuedCells = Logic().m_mergeQueue.size();
        snapshot.busyRoutines = engine::RoutineScheduler::BusyCount();
        return snapshot;
    }

    bool Settled() const {
        // Both conditions are needed, because a trap icon or a bonus label is animated while the
        // input stays enabled.
        return Logic().m_inputEnabled && engine::RoutineScheduler::BusyCount() == 0;
    }
    // Runs frames until the rules accept taps again and no animation is in flight.
    [[nodiscard]] bool RunUntilSettled() {
        // The state is tested before each frame, so a settled board runs none. Call this after the
        // action whose animations should finish.
        for (int i = 0; i < kFrameBudget && !Settled(); ++i) {
            Frames(1);
        }
        return Settled();
    }
};

// Positions read back through the scene's transforms carry rounding.
inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected) {
    constexpr float kTolerance = 1e-4f;
    // Compares the distance and not each axis, with the limit included: 0.00005 apart passes,
    // 0.001 does not. A NaN coordinate makes the comparison false and so fails.
    if ((actual - expected).Length() <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Records the item library's change events while it lives.
class LibraryRecorder {
public:
    // Changes made before this point are not recorded, so setup done earlier does not appear in
    // the list.
    LibraryRecorder() {
        m_token = GameState::Instance().OnLibraryChange.Add(
            [this](int id, int num) { m_changes.emplace_back(id, num); });
    }
    // The handler holds a pointer to this object, so it has to be removed before the object is
    // gone.
    ~LibraryRecorder() { GameState::Instance().OnLibraryChange.Remove(m_token); }
    // A copy would share the token while the handler kept writing to the first object, and both
    // destructors would remove the same registration.
    LibraryRecorder(const LibraryRecorder&) = delete;
    LibraryRecorder& operator=(const LibraryRecorder&) = delete;

    const std::vector<std::pair<int, int>>& Changes() const { return m_changes; }

private:
    std::vector<std::pair<int, int>> m_changes;
    engine::Event<int, int>::Token m_token = 0;
};

// Collects the engine log's lines while it lives.
class LogRecorder {
public:
    struct Line {
        std::string text;
        engine::LogKind kind;
        // Text and kind must both match, so the right message logged with another severity counts
        // as different.
        friend bool operator==(const Line&, const Line&) = default;
    };

    LogRecorder() {
        m_token = engine::Log::Instance().OnMessage.Add(
            [this](const std::string& text, engine::LogKind kind) {
                // Stores its own copy of the text, as the event passes just a reference.
                m_lines.push_back({text, kind});
            });
    }
    // Ends the recording. A test that wants the lines of one call can limit the recorder to a
    // block, but must read them inside it.
    ~LogRecorder() { engine::Log::Instance().OnMessage.Remove(m_token); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The reference is valid while the recorder lives, and the list behind it goes on growing with
    // new lines.
    const std::vector<Line>& Lines() const { return m_lines; }

private:
    std::vector<Line> m_lines;
    engine::Event<const std::string&, engine::LogKind>::Token m_token = 0;
};

}  // namespace hexmerge::skilltesting
