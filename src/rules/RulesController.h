#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace hexmerge {

class BoardCell;
class Board;
class PieceData;

// The rules controller: owns the board's cells once the game is entered and turns every tap on a
// board cell into a placement, an item cast or a pickup. A placement starts a chain (merges, then
// creature passes, then the close of the turn) that advances only from animation completions;
// `m_inputEnabled` refuses taps while any link of it runs.
class RulesController : public engine::ComponentOf<RulesController> {
public:
    using MovedCallback = std::function<void(const std::vector<BoardCell*>& movedToList)>;

    static inline RulesController* Instance = nullptr;

    Board* m_board = nullptr;
    std::vector<BoardCell*> m_cells;
    std::map<int, bool> m_takenByTag;
    // The merge queue, front first.
    std::vector<BoardCell*> m_mergeQueue;
    bool m_inputEnabled = true;
    int m_placementStamp = 1;
    int m_turnNumber = 1;

    ~RulesController() override;

    // Builds the board of this object, restores the saved cells and listens to every cell's tap.
    void Init();
    void OnCellTapped(BoardCell* cell);

    // Puts a piece on a cell with the next stamp and checks it for merges once it has appeared.
    void SetCellPiece(BoardCell* cell, const PieceData* piece);
    // Puts pieces[i] on cells[i] for every i, then checks them all for merges.
    void SetCellPieces(const std::vector<BoardCell*>& cells,
                       const std::vector<const PieceData*>& pieces, bool playAnimation);
    void EndTurn();

    // Starts the next merge from the queue, or the creature pass when nothing is left to merge.
    void ResolveMerges();
    // Takes cells off the front of the queue until one holds a piece that can start a merge.
    BoardCell* TakeQueuedCell();
    // Merges `group` (which starts with `cell`) onto `cell`.
    void MergeGroup(BoardCell* cell, std::vector<BoardCell*> group);

    // One creature pass: enclosed creatures die and become tombs, or every creature moves.
    void MoveCreatures();
    // Moves the creatures of `creatures` in list order; reports the cells they moved to.
    void MoveCreatureList(const std::vector<BoardCell*>& creatures, MovedCallback CompleteCallback);

    // The end of the game on a full board: points to what can help, offers the rescue once, or
    // ends the game. Answers whether it showed a dialog.
    bool OfferHelpOnFullBoard();
    // Whether a board with empty cells is stuck all the same: nothing the player holds or can
    // get changes it.
    bool IsDeadEnd() const;
    // Stops a placement when no step is left and offers steps. Answers whether it did.
    bool OfferHelpOnNoSteps();
    // Starts a new game.
    void RestartGame();
    // Plays on from the saved game as it is now in the store (an imported one), whatever ran.
    void ReloadSavedGame();

protected:
    void Awake() override;

private:
    // Everything a merge needs after its pieces have left the board, fixed when it starts.
    struct Merge {
        BoardCell* cell = nullptr;
        std::vector<BoardCell*> others;
        const PieceData* nextLevel = nullptr;
        int score = 0;
    };
    // The creatures of one pass, sorted by what the pass does with them.
    struct CreaturePass {
        std::vector<BoardCell*> movable;
        std::vector<BoardCell*> stuck;
        std::vector<BoardCell*> birds;
    };
    struct CreatureMove {
        BoardCell* from = nullptr;
        BoardCell* to = nullptr;
    };

    void RestoreSavedCells();
    const PieceData* CurrentPiece() const;
    void PlaceReadyPiece(BoardCell* cell);
    void PlaceCurrentPiece(BoardCell* cell, const PieceData* piece);
    void QueueAtFront(const std::vector<BoardCell*>& cells);
    void OnAppeared();
    static void Cast(BoardCell* cell, int skillId, std::function<void(bool)> callback);
    void CastItem(BoardCell* cell, const PieceData* item);
    void OnItemCast(BoardCell* cell, const PieceData* item, int turnNumber, bool success);
    void ShowCastFailTip(const PieceData* item) const;
    void CastPickup(BoardCell* cell);
    static void PlayEffect(const char* path);
    void ShowGameOverMessage(int textId, int okTextId, std::function<void()> onOk);
    void OfferRescue();
    void EmptyFiveCells();
    static void ShowEndOfGamePanel();

    void OnMergePiecesArrived(const Merge& merge);
    void OnMergeShrunk(const Merge& merge);

    CreaturePass ClassifyCreatures(bool hasEmpty) const;
    void JoinMovableGroups(CreaturePass& pass) const;
    static std::vector<BoardCell*> CollectDying(const CreaturePass& pass, bool hasEmpty);
    void KillCreatures(std::vector<BoardCell*> dying);
    void OnCreaturesMoved(const std::vector<BoardCell*>& movedToList);
    void CloseTurn();

    void MarkTakenCells();
    bool IsTaken(const BoardCell* cell) const;
    std::vector<CreatureMove> DecideMoves(const std::vector<BoardCell*>& movers);
    BoardCell* PickAnimalTarget(const BoardCell* from) const;
    BoardCell* PickBirdTarget() const;
    void AnimateMoves(std::vector<CreatureMove> moves, MovedCallback CompleteCallback);
    void LandMovedCreatures(const std::vector<CreatureMove>& moves,
                            const MovedCallback& CompleteCallback);
};

}  // namespace hexmerge
