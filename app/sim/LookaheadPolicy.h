// The greedy player who also weighs what the piece left in hand can do on the board that
// follows: one turn deep over the current and the stored piece.
#pragma once

#include "GreedyPolicy.h"

namespace hexmerge::sim {

class LookaheadPolicy : public GreedyPolicy {
protected:
    double OptionValue(const TrialGame& game, const Placement& placement,
                       int heldNext) const override;
};

}  // namespace hexmerge::sim
