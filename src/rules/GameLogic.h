#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace hexmerge {

class Checker;
class Checkerboard;
class PieceData;

// The rules controller: owns the board's cells once the game is entered and turns every tap on a
// board cell into a placement, an item cast or a pickup. A placement starts a chain (merges, then
// creature passes, then the close of the turn) that advances only from animation completions;
// `m_handleEnable` refuses taps while any link of it runs.
class GameLogic : public engine::ComponentOf<GameLogic> {
public:
    using MovedCallback = std::function<void(const std::vector<Checker*>& movedToList)>;

    static inline GameLogic* Instance = nullptr;

    Checkerboard* m_Checkerboard = nullptr;
    std::vector<Checker*> m_cherkerList;
    std::map<int, bool> m_hasDataDic;
    // The merge queue, front first.
    std::vector<Checker*> m_wantFitCheckerList;
    bool m_handleEnable = true;
    int m_dataIndex = 1;
    int m_stepNum = 1;

    ~GameLogic() override;

    // Builds the board of this object, restores the saved cells and listens to every cell's tap.
    void Init();
    void OnClickChecker(Checker* checker);

    // Puts a piece on a cell with the next stamp and checks it for merges once it has appeared.
    void SetCheckerData(Checker* checker, const PieceData* piece);
    // Puts pieceList[i] on checkerList[i] for every i, then checks them all for merges.
    void SetCheckerListData(const std::vector<Checker*>& checkerList,
                            const std::vector<const PieceData*>& pieceList, bool playAnimation);
    void StepOver();

    // Starts the next merge from the queue, or the creature pass when nothing is left to merge.
    void FitCheck();
    // Takes cells off the front of the queue until one holds a piece that can start a merge.
    Checker* GetOneWantFitChecker();
    // Merges `sameChckerList` (which starts with `checker`) onto `checker`.
    void FitAction(Checker* checker, std::vector<Checker*> sameChckerList);

    // One creature pass: enclosed creatures die and become tombs, or every creature moves.
    void AnimalAndBirdAction();
    // Moves the creatures of `aliveObjList` in list order; reports the cells they moved to.
    void ActiveAnimalsMove(const std::vector<Checker*>& aliveObjList,
                           MovedCallback CompleteCallback);

    // The end of the game on a full board: points to what can help, offers the rescue once, or
    // ends the game. Answers whether it showed a dialog.
    bool ShowGameOverTips_notHasEmptyCherker();
    // Stops a placement when no step is left and offers steps. Answers whether it did.
    bool ShowGameOverTips_notHasStep();
    // Starts a new game.
    void ReStartGame();

protected:
    void Awake() override;

private:
    // Everything a merge needs after its pieces have left the board, fixed when it starts.
    struct Merge {
        Checker* cell = nullptr;
        std::vector<Checker*> others;
        const PieceData* nextLevel = nullptr;
        int score = 0;
    };
    // The creatures of one pass, sorted by what the pass does with them.
    struct CreaturePass {
        std::vector<Checker*> movable;
        std::vector<Checker*> stuck;
        std::vector<Checker*> birds;
    };
    struct CreatureMove {
        Checker* from = nullptr;
        Checker* to = nullptr;
    };

    const PieceData* CurrentPiece() const;
    void PlaceReadyPiece(Checker* checker);
    void PlaceCurrentPiece(Checker* checker, const PieceData* piece);
    void QueueAtFront(const std::vector<Checker*>& cells);
    void OnAppeared();
    void CastItem(Checker* checker, const PieceData* item);
    void OnItemCast(Checker* checker, const PieceData* item, int stepNum, bool success);
    void ShowCastFailTip(const PieceData* item) const;
    void CastPickup(Checker* checker);
    static void PlayEffect(const char* path);
    void ShowGameOverMessage(int textId, int okTextId, std::function<void()> onOk);
    void OfferRescue();
    void EmptyFiveCells();
    static void ShowEndOfGamePanel();

    void OnMergePiecesArrived(const Merge& merge);
    void OnMergeShrunk(const Merge& merge);

    CreaturePass ClassifyCreatures(bool hasEmpty) const;
    void JoinMovableGroups(CreaturePass& pass) const;
    static std::vector<Checker*> CollectDying(const CreaturePass& pass, bool hasEmpty);
    void KillCreatures(std::vector<Checker*> dying);
    void OnCreaturesMoved(const std::vector<Checker*>& movedToList);
    void CloseTurn();

    void MarkTakenCells();
    bool IsTaken(const Checker* cell) const;
    std::vector<CreatureMove> DecideMoves(const std::vector<Checker*>& movers);
    Checker* PickAnimalTarget(const Checker* from) const;
    Checker* PickBirdTarget() const;
    void AnimateMoves(std::vector<CreatureMove> moves, MovedCallback CompleteCallback);
    void LandMovedCreatures(const std::vector<CreatureMove>& moves,
                            const MovedCallback& CompleteCallback);
};

}  // namespace hexmerge
