// Uniform choices among the cells a move can take.
#include "RandomPolicy.h"

namespace hexmerge::sim {

Move RandomPolicy::ChoosePlay(const cli::PlayerView&, const TrialGame& game, std::mt19937& rng) {
    return {{}, AnyOf(game.EmptyCells(), rng)};
}

int RandomPolicy::ChooseCellFor(int, const TrialGame& game, std::mt19937& rng) {
    return AnyOf(game.EmptyCells(), rng);
}

int RandomPolicy::ChooseItemTarget(int item, const TrialGame& game, std::mt19937& rng) {
    return AnyOf(TargetsFor(item, game), rng);
}

}  // namespace hexmerge::sim
