// The player who taps a uniformly chosen empty cell with whatever it holds.
#pragma once

#include "Policy.h"

namespace hexmerge::sim {

class RandomPolicy : public Policy {
protected:
    Move ChoosePlay(const cli::PlayerView& view, const TrialGame& game, std::mt19937& rng) override;
    int ChooseCellFor(int piece, const TrialGame& game, std::mt19937& rng) override;
    int ChooseItemTarget(int item, const TrialGame& game, std::mt19937& rng) override;
};

}  // namespace hexmerge::sim
