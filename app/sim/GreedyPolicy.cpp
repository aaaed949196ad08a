// One-move evaluation of every empty cell for the current and the stored piece.
#include "GreedyPolicy.h"

#include "board/PieceIds.h"

namespace hexmerge::sim {
namespace {

constexpr double kGroupWorth = 4.0;      // a larger group of equal pieces is a merge on its way
constexpr double kEnclosureWorth = 6.0;  // a creature with fewer free neighbours is shut in sooner
// An item spent on an empty cell is worth less than any placement of a piece.
constexpr double kItemOnEmptyCellCost = 100.0;

bool IsOrdinary(const TrialGame& game, int piece) {
    const model::PieceRow* row = game.Tables().Piece(piece);
    return row != nullptr && row->skillId == 0;
}

}  // namespace

double GreedyPolicy::PlacementValue(const TrialGame& game, const Placement& placement) {
    const model::PieceRow* row = game.Tables().Piece(placement.piece);
    if (row != nullptr && row->skillId != 0) {
        // Out of the way, where it blocks least.
        return -kEnclosureWorth * game.EmptyNeighborCount(placement.tag) - kItemOnEmptyCellCost;
    }
    if (row != nullptr && row->IsCreature()) {
        return -kEnclosureWorth * game.EmptyNeighborCount(placement.tag);
    }
    const TrialOutcome outcome =
        placement.fromStore
            ? game.Try({model::Action::SwapFromStored(), model::Action::Tap(placement.tag)})
            : game.Try({model::Action::Tap(placement.tag)});
    // What the creatures do after the chain hangs on chance: the copy's one draw of it would only
    // be a guess, so the move is weighed by its own merges.
    return outcome.chainPoints + kGroupWorth * outcome.largestGroup;
}

double GreedyPolicy::OptionValue(const TrialGame& game, const Placement& placement, int) const {
    return PlacementValue(game, placement);
}

GreedyPolicy::Best GreedyPolicy::BestCellsFor(int piece, bool fromStore, int heldNext,
                                              const TrialGame& game) const {
    Best best;
    for (int tag : game.EmptyCells()) {
        const double value = OptionValue(game, {tag, piece, fromStore}, heldNext);
        if (value > best.value) {
            best.value = value;
            best.cells.assign(1, tag);
        } else if (value == best.value) {
            best.cells.push_back(tag);
        }
    }
    return best;
}

Move GreedyPolicy::ChoosePlay(const cli::PlayerView&, const TrialGame& game, std::mt19937& rng) {
    const model::PlayState& state = game.State();
    // An axe or a shovel is kept back for a full board while the stored slot is free.
    if (ClearsACell(state.currentPiece) && state.storedPiece == 0) {
        return {{"save"}, 0};
    }
    const Best withCurrent = BestCellsFor(state.currentPiece, false, state.storedPiece, game);
    if (state.storedPiece != 0 && IsOrdinary(game, state.storedPiece)) {
        const Best withStored = BestCellsFor(state.storedPiece, true, state.currentPiece, game);
        if (withStored.value > withCurrent.value) {
            return {{"save"}, AnyOf(withStored.cells, rng)};
        }
    }
    return {{}, AnyOf(withCurrent.cells, rng)};
}

int GreedyPolicy::ChooseCellFor(int piece, const TrialGame& game, std::mt19937& rng) {
    return AnyOf(BestCellsFor(piece, false, 0, game).cells, rng);
}

int GreedyPolicy::ChooseItemTarget(int item, const TrialGame& game, std::mt19937& rng) {
    // The cheapest piece goes first; rewards and creatures are never targets of TargetsFor.
    std::vector<int> cheapest;
    int lowest = 1 << 30;
    for (int tag : TargetsFor(item, game)) {
        const model::PieceRow* piece = game.PieceAt(tag);
        const int score = piece != nullptr ? piece->score : 0;
        if (score < lowest) {
            lowest = score;
            cheapest.assign(1, tag);
        } else if (score == lowest) {
            cheapest.push_back(tag);
        }
    }
    return AnyOf(cheapest, rng);
}

}  // namespace hexmerge::sim
