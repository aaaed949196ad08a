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
struct SaveCheckerData;

// The store of the game in progress and of the piece catalogue. Every change of the current,
// stored and ready pieces, the item library, the score, the steps and the watch is announced
// through its change events, after the new value is stored.
class Data {
public:
    static Data& Instance();
    // Drops the singleton; the next Instance() builds a fresh one (between test cases).
    static void ResetInstance();

    engine::Event<> OnNewCheckerChange;
    engine::Event<> OnSaveCheckerChange;
    engine::Event<> OnReadyCheckerChange;
    engine::Event<int, int> OnPieceLibChange;
    engine::Event<> OnScoreChange;
    engine::Event<> OnStepChange;
    engine::Event<> OnClockChange;

    std::int32_t m_version = 1;
    std::map<PieceType, std::vector<const PieceData*>> m_checkerDataLib;
    std::map<int, const PieceData*> m_pieceDataDic;
    std::map<int, std::shared_ptr<SaveCheckerData>> m_saveCheckerDataDic;
    // The item library in insertion order: (item piece id, count).
    std::vector<std::pair<int, int>> m_pieceLibDic;
    const PieceData* m_newPiece = nullptr;
    const PieceData* m_savePiece = nullptr;
    const PieceData* m_libPiece = nullptr;
    const PieceData* m_readyPiece = nullptr;
    std::int64_t m_lastAddStepTime = 0;
    std::int32_t m_score = 0;
    std::int32_t m_step = 0;
    std::int32_t m_watch = 0;
    bool m_buyFiveEmptyChecker = false;
    std::vector<int> m_buySkillList;

    // Loads every table in its order, then the saved game. Throws ConfigError on a missing or
    // malformed table.
    void Init();
    // Reads the saved game; a store without one gets a fresh game laid down.
    void ReadData();
    // The step clock, resumed once per frame on the shared routine host.
    static engine::Routine AddStep();
    // Deletes the saved game and starts a fresh one.
    void Reset();
    // The current local time in whole seconds.
    static std::int64_t GetTimeStamp();

    int m_Score() const { return m_score; }
    void m_Score(int value);
    int m_Step() const { return m_step; }
    // The step counter is held at its configured maximum: every write stores that.
    void m_Step(int value);
    int m_Watch() const { return m_watch; }
    void m_Watch(int value);
    const PieceData* m_ReadyPiece() const { return m_readyPiece; }
    void m_ReadyPiece(const PieceData* value);

    void SetNewPiece(const PieceData* data);
    void SetSavePiece(const PieceData* data);

    // Draws the next current piece and closes the draw: counts it, spends a step and a watch
    // turn, then fires OnNewCheckerChange. A draw that yields nothing keeps the current piece.
    void CreatNewPiece();
    // Swaps the current and the stored piece; an empty stored slot takes the current piece and
    // a fresh one is drawn as by CreatNewPiece.
    void ExchangeNewAndSave();

    std::shared_ptr<SaveCheckerData> GetSaveCheckerData(int tag) const;

    void AddLibPiece(int id, int num);
    void RemoveLibPiece(int id);
    int GetLibPieceNum(int id) const;

    // Catalogue lookups.
    const PieceData* GetPieceData(PieceType type, int lv) const;
    const PieceData* GetPieceData(int id) const;
    int GetMaxLv(PieceType type) const;
    const PieceData* GetNextLevelPieceData(const PieceData* checker, int fitNum) const;

private:
    Data() = default;
    void RequireNamedRows() const;
    void StartStepClock();
    void CloseDraw(const PieceData* drawn);
    void ReportEmptyDraw() const;
    std::vector<std::unique_ptr<PieceData>> m_rows;  // owns every piece row for the whole run
};

}  // namespace hexmerge
