// The player who makes the placement that scores most, or builds the largest group, now,
// weighing the current piece against the stored one.
#pragma once

#include "Policy.h"

namespace hexmerge::sim {

class GreedyPolicy : public Policy {
protected:
    Move ChoosePlay(const cli::PlayerView& view, const BoardModel& board,
                    std::mt19937& rng) override;
    int ChooseCellFor(int piece, const BoardModel& board, std::mt19937& rng) override;
    int ChooseItemTarget(int item, const BoardModel& board, std::mt19937& rng) override;

    // The worth of putting `piece` on the empty cell `tag`; `after` receives the board then.
    static double PlacementValue(const BoardModel& board, int tag, int piece, BoardModel* after);
    // The worth of a move that puts `piece` on `tag` while `heldNext` stays in hand.
    virtual double OptionValue(const BoardModel& board, int tag, int piece, int heldNext) const;

private:
    struct Best {
        double value = -1e18;
        std::vector<int> cells;
    };
    Best BestCellsFor(int piece, int heldNext, const BoardModel& board) const;
};

}  // namespace hexmerge::sim
