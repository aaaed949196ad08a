// The player who makes the placement that scores most, or builds the largest group, now,
// weighing the current piece against the stored one.
#pragma once

#include "Policy.h"

namespace hexmerge::sim {

class GreedyPolicy : public Policy {
protected:
    Move ChoosePlay(const cli::PlayerView& view, const TrialGame& game, std::mt19937& rng) override;
    int ChooseCellFor(int piece, const TrialGame& game, std::mt19937& rng) override;
    int ChooseItemTarget(int item, const TrialGame& game, std::mt19937& rng) override;

    // The actions that put `piece` on the empty cell `tag`: a tap, after a swap when the piece
    // is the stored one.
    struct Placement {
        int tag = 0;
        int piece = 0;
        bool fromStore = false;
    };
    // The worth of a placement, tried with the rules on `game`.
    static double PlacementValue(const TrialGame& game, const Placement& placement);
    // The worth of a move that makes `placement` while `heldNext` stays in hand (0: none).
    virtual double OptionValue(const TrialGame& game, const Placement& placement,
                               int heldNext) const;

private:
    struct Best {
        double value = -1e18;
        std::vector<int> cells;
    };
    Best BestCellsFor(int piece, bool fromStore, int heldNext, const TrialGame& game) const;
};

}  // namespace hexmerge::sim
