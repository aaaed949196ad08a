#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/CellList.h"
#include "model/Events.h"
#include "model/PlayState.h"
#include "model/RuleTables.h"
#include "model/Rules.h"

namespace hexmerge::model {

// Runs one action of a game to its end. The rules are written as the screen plays them: where the
// screen animates and continues when the animation ends, the runner queues the continuation and
// runs it once the code before it has finished, so the order of every change and every random
// draw is the order in which the screen makes them.
class TurnRunner {
public:
    TurnRunner(PlayState& state, const RuleTables& tables, Events& events);

    void Run(const Action& action);
    // Lays a fresh game down on an empty state: its first piece is drawn without the
    // bookkeeping of a turn's draw.
    void LayDownFreshGame(std::int64_t now);

private:
    // When a cell's buffs act: as the cell leaves the merge-check queue, or as a piece is set on
    // it.
    static constexpr int kAfterMergeCheckTrigger = 1;
    static constexpr int kSetPieceTrigger = 2;

    using Continuation = std::function<void()>;
    using CastDone = std::function<void(bool success)>;
    struct CreatureMove {
        int from = 0;
        int to = 0;
    };

    // ---- Running the chain ----
    void Later(Continuation continuation);
    void RunPending();
    void Emit(EventKind kind, int cell = 0, int piece = 0, int amount = 0);
    void EmitCells(EventKind kind, std::vector<int> cells, std::vector<int> targets = {},
                   int cell = 0, int piece = 0, int amount = 0);
    void LogError(std::string text);

    // ---- The tap ----
    void TapCell(int tag);
    int CurrentPiece() const;
    void PlaceReadyPiece(int tag);
    void PlaceCurrentPiece(int tag, int pieceId);
    void CastItem(int tag, int itemId);
    void OnItemCast(int tag, int itemId, int turnNumber, bool success);
    void CastPickup(int tag);
    void EndTurn();

    // ---- Pieces on cells ----
    void SetPiece(int tag, int pieceId, int stamp);
    void EmptyCell(int tag);
    void SetCellPiece(int tag, int pieceId);
    void SetCellPieces(const std::vector<int>& tags, const std::vector<int>& pieces, bool animated);
    void QueueAtFront(const std::vector<int>& tags);
    void OnAppeared();

    // ---- Merges ----
    void ResolveMerges();
    int TakeQueuedCell();
    CellList ConnectedGroup(int tag) const;
    void ExtendConnectedGroup(CellList& group, int startIndex) const;
    void MergeGroup(int tag, const CellList& group);
    int MergeScore(const CellList& group, const PieceRow& nextLevel, int tag) const;
    int BombScore(const CellList& area) const;
    float TopPiecesBonus() const;

    // ---- Creatures ----
    void MoveCreatures();
    void KillCreatures(CellList dying);
    void MoveCreatureList(const CellList& movers);
    std::vector<CreatureMove> DecideMoves(const CellList& movers);
    void LandMovedCreatures(const std::vector<CreatureMove>& moves);
    void OnCreaturesMoved(const std::vector<int>& movedTo);
    bool CanMove(int tag, bool birdsMayFly) const;
    void SortByStampDescending(CellList& tags) const;
    void CloseTurn();

    // ---- Skills ----
    void Cast(int tag, int skillId, CastDone done);
    bool CastAxe(int tag);
    bool CastBow(int tag);
    bool CastShovel(int tag);
    void CastScoreBonus(int tag, CastDone done);
    bool CastSeed(int tag);
    bool CastTrap(int tag);
    bool CastWatch();
    bool CastBomb(int tag);
    void CastRefresh(CastDone done);
    bool CastPickupSkill(int tag);
    void GrantDrop(int tag, int dropId);
    std::vector<const DropGrant*> RollDrop(int dropId);
    void PlaceStone(int tag);
    void SendToReadyCell(int tag, int pieceId);

    // ---- Buffs ----
    void AddBuff(int tag, int buffId);
    void TriggerBuffs(int tag, int triggerType);
    bool TriggerBuff(int tag, BuffState& buff);
    bool TriggerSeed(int tag, BuffState& buff);
    std::vector<int> GrowablePieces(int tag) const;
    int ChooseGrowth(const std::vector<int>& candidates) const;

    // ---- The game state's bookkeeping ----
    void DrawNewPiece();
    const WeightTier* TierInForce() const;
    int DrawPiece();
    void CloseDraw(int drawn);
    void ReportEmptyDraw();
    void SwapCurrentAndStored();
    void SetScore(std::int32_t score);
    void AddScore(std::int32_t amount);
    void SetStep(std::int32_t value);
    void SetWatch(std::int32_t value);
    void SetReadyPiece(int pieceId);
    void SetCurrentPiece(int pieceId);
    void AddLibraryItem(int itemId, std::int32_t count);
    void RemoveLibraryItem(int itemId);
    void CountSkillUse(int skillId);
    void CountPiecesMade(int pieceId, std::int32_t count);
    void CountMerge();
    void CountRewardView();

    // ---- The item bar ----
    void TapBarItem(int slot);
    void ChooseItem(int itemId);
    void ReleaseItem();
    void CancelItemSelection();
    void OfferRefill(int itemId, int slot);

    // ---- Questions and the end of the game ----
    void Ask(Question question, int item = 0);
    void AnswerQuestion(Answer answer);
    void GrantReward();
    bool OfferHelpOnFullBoard();
    bool OfferHelpOnNoSteps();
    bool HoldsCellClearingPiece() const;
    bool IsDeadEnd() const;
    bool CanGetBoardChangingItem() const;
    bool HasEmptyCell() const;
    bool HasCollectableCell() const;
    void EmptyFiveCells();
    void EndGame();
    void Restart(std::int64_t now);
    void PassTime(std::int64_t now);

    const PieceRow* PieceOn(int tag) const;
    const PieceRow& RequirePiece(int id) const;

    PlayState& m_state;
    const RuleTables& m_tables;
    Events& m_events;
    std::vector<Continuation> m_pending;  // run from m_nextPending on
    std::size_t m_nextPending = 0;
    std::vector<int> m_mergeQueue;
};

}  // namespace hexmerge::model
