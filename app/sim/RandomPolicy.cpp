// Uniform choices among the cells a move can take.
#include "RandomPolicy.h"

namespace hexmerge::sim {

Move RandomPolicy::ChoosePlay(const cli::PlayerView&, const BoardModel& board, std::mt19937& rng) {
    return {{}, AnyOf(board.EmptyCells(), rng)};
}

int RandomPolicy::ChooseCellFor(int, const BoardModel& board, std::mt19937& rng) {
    return AnyOf(board.EmptyCells(), rng);
}

int RandomPolicy::ChooseItemTarget(int item, const BoardModel& board, std::mt19937& rng) {
    return AnyOf(TargetsFor(item, board), rng);
}

}  // namespace hexmerge::sim
