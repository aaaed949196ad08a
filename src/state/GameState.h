#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "board/PieceType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace hexmerge {

class PieceData;
struct SavedCell;

// The store of the game in progress and of the piece catalogue. Every change of the current,
// stored and ready pieces, the item library, the score, the steps and the watch is announced
// through its change events, after the new value is stored.
class GameState {
public:
    static GameState& Instance();
    // Drops the singleton; the next Instance() builds a fresh one (between test cases).
    static void ResetInstance();

    engine::Event<> OnCurrentPieceChange;
    engine::Event<> OnStoredPieceChange;
    engine::Event<> OnReadyPieceChange;
    engine::Event<int, int> OnLibraryChange;
    engine::Event<> OnScoreChange;
    engine::Event<> OnStepChange;
    engine::Event<> OnClockChange;

    std::int32_t m_version = 1;
    // Time stamps stay within about 30,000 years either side of 1970, so that differences of
    // two never overflow.
    static constexpr std::int64_t kMaxTimeStamp = 1'000'000'000'000;
    std::map<int, std::shared_ptr<SavedCell>> m_savedCells;
    // The item library in insertion order: (item piece id, count).
    std::vector<std::pair<int, int>> m_itemLibrary;
    const PieceData* m_currentPiece = nullptr;
    const PieceData* m_storedPiece = nullptr;
    const PieceData* m_chosenItem = nullptr;
    const PieceData* m_readyPiece = nullptr;
    std::int64_t m_lastAddStepTime = 0;
    std::int32_t m_score = 0;
    std::int32_t m_step = 0;
    std::int32_t m_watch = 0;
    bool m_rescueUsed = false;
    std::vector<int> m_refilledItems;

    // Loads every table in its order, then the saved game. Throws ConfigError on a missing or
    // malformed table.
    void Init(int languageId = 1);
    // Reads the saved game; a store without one gets a fresh game laid down.
    void LoadSavedGame();
    // The step clock, resumed once per frame on the shared routine host.
    static engine::Routine StepClock();
    // Deletes the saved game and starts a fresh one.
    void Reset();
    // The current local time in whole seconds.
    static std::int64_t GetTimeStamp();

    int Score() const { return m_score; }
    void SetScore(int value);
    int Step() const { return m_step; }
    // The step counter is held at its configured maximum: every write stores that.
    void SetStep(int value);
    int Watch() const { return m_watch; }
    void SetWatch(int value);
    const PieceData* ReadyPiece() const { return m_readyPiece; }
    void SetReadyPiece(const PieceData* value);

    void SetCurrentPiece(const PieceData* data);
    void SetStoredPiece(const PieceData* data);

    // Draws the next current piece and closes the draw: counts it, spends a step and a watch
    // turn, then fires OnCurrentPieceChange. A draw that yields nothing keeps the current piece.
    void DrawNewPiece();
    // Swaps the current and the stored piece; an empty stored slot takes the current piece and
    // a fresh one is drawn as by DrawNewPiece.
    void SwapCurrentAndStored();

    std::shared_ptr<SavedCell> GetSavedCell(int tag) const;

    void AddLibraryItem(int id, int num);
    void RemoveLibraryItem(int id);
    int LibraryItemCount(int id) const;

    // Catalogue lookups, answered by the piece catalogue.
    const PieceData* GetPieceData(PieceType type, int level) const;
    const PieceData* GetPieceData(int id) const;
    int GetMaxLevel(PieceType type) const;
    const PieceData* GetNextLevelPiece(const PieceData* cell, int groupSize) const;

private:
    GameState() = default;
    void RequireNamedRows() const;
    void RequireDropsMatchPieces() const;
    void StartStepClock();
    void CloseDraw(const PieceData* drawn);
    void ReportEmptyDraw() const;
};

}  // namespace hexmerge
