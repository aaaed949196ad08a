// One-move evaluation of every empty cell for the current and the stored piece.
#include "GreedyPolicy.h"

#include "board/PieceIds.h"

namespace hexmerge::sim {
namespace {

constexpr double kGroupWorth = 4.0;      // a larger group of equal pieces is a merge on its way
constexpr double kEnclosureWorth = 6.0;  // a creature with fewer free neighbours is shut in sooner

bool IsOrdinary(int piece) {
    const auto facts = cli::LookUpPiece(piece);
    return facts && facts->skillId == 0;
}

}  // namespace

double GreedyPolicy::PlacementValue(const BoardModel& board, int tag, int piece,
                                    BoardModel* after) {
    BoardModel copy = board;
    const auto facts = cli::LookUpPiece(piece);
    double value = 0;
    if (facts && (facts->kind == PieceType::Animal || facts->kind == PieceType::Bird)) {
        value = -kEnclosureWorth * copy.EmptyNeighborCount(tag);
        copy.Place(tag, piece);
    } else if (facts && facts->skillId != 0) {
        // An item spent on an empty cell: out of the way, where it blocks least.
        value = -kEnclosureWorth * copy.EmptyNeighborCount(tag) - 100;
    } else {
        const PlacementOutcome outcome = copy.Place(tag, piece);
        value = outcome.points + kGroupWorth * outcome.largestGroup;
    }
    if (after != nullptr) {
        *after = copy;
    }
    return value;
}

double GreedyPolicy::OptionValue(const BoardModel& board, int tag, int piece, int) const {
    return PlacementValue(board, tag, piece, nullptr);
}

GreedyPolicy::Best GreedyPolicy::BestCellsFor(int piece, int heldNext,
                                              const BoardModel& board) const {
    Best best;
    for (int tag : board.EmptyCells()) {
        const double value = OptionValue(board, tag, piece, heldNext);
        if (value > best.value) {
            best.value = value;
            best.cells.assign(1, tag);
        } else if (value == best.value) {
            best.cells.push_back(tag);
        }
    }
    return best;
}

Move GreedyPolicy::ChoosePlay(const cli::PlayerView& view, const BoardModel& board,
                              std::mt19937& rng) {
    // An axe or a shovel is kept back for a full board while the stored slot is free.
    if (ClearsACell(view.current) && view.stored == 0) {
        return {{"save"}, 0};
    }
    const Best withCurrent = BestCellsFor(view.current, view.stored, board);
    if (view.stored != 0 && IsOrdinary(view.stored)) {
        const Best withStored = BestCellsFor(view.stored, view.current, board);
        if (withStored.value > withCurrent.value) {
            return {{"save"}, AnyOf(withStored.cells, rng)};
        }
    }
    return {{}, AnyOf(withCurrent.cells, rng)};
}

int GreedyPolicy::ChooseCellFor(int piece, const BoardModel& board, std::mt19937& rng) {
    return AnyOf(BestCellsFor(piece, 0, board).cells, rng);
}

int GreedyPolicy::ChooseItemTarget(int item, const BoardModel& board, std::mt19937& rng) {
    // The cheapest piece goes first; rewards and creatures are never targets of TargetsFor.
    std::vector<int> cheapest;
    int lowest = 1 << 30;
    for (int tag : TargetsFor(item, board)) {
        const auto facts = cli::LookUpPiece(board.PieceAt(tag));
        const int score = facts ? facts->score : 0;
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
