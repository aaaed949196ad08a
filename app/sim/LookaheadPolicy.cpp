// Two placements deep: this one, then the best one of the piece kept in hand.
#include "LookaheadPolicy.h"

#include <algorithm>

namespace hexmerge::sim {
namespace {

// The later placement is less sure (a new piece is drawn, creatures move): it counts less.
constexpr double kLaterWeight = 0.7;

}  // namespace

double LookaheadPolicy::OptionValue(const TrialGame& game, const Placement& placement,
                                    int heldNext) const {
    const double now = PlacementValue(game, placement);
    if (heldNext == 0) {
        return now;
    }
    // Whichever piece was placed, the one kept in hand is now the stored one.
    const TrialGame after =
        placement.fromStore
            ? game.After({model::Action::SwapFromStored(), model::Action::Tap(placement.tag)})
            : game.After({model::Action::Tap(placement.tag)});
    if (after.EmptyCells().empty() || after.State().storedPiece != heldNext) {
        return now;
    }
    double later = -1e18;
    for (int next : after.EmptyCells()) {
        later = std::max(later, PlacementValue(after, {next, heldNext, true}));
    }
    return now + kLaterWeight * later;
}

}  // namespace hexmerge::sim
