// The player who taps a uniformly chosen empty cell with whatever it holds.
#pragma once

#include "Policy.h"

namespace hexmerge::sim {

class RandomPolicy : public Policy {
protected:
    Move ChoosePlay(const cli::PlayerView& view, const BoardModel& board,
                    std::mt19937& rng) override;
    int ChooseCellFor(int piece, const BoardModel& board, std::mt19937& rng) override;
    int ChooseItemTarget(int item, const BoardModel& board, std::mt19937& rng) override;
};

}  // namespace hexmerge::sim
