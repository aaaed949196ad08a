// Two placements deep: this one, then the best one of the piece kept in hand.
#include "LookaheadPolicy.h"

#include <algorithm>

namespace hexmerge::sim {
namespace {

// The later placement is less sure (a new piece is drawn, creatures move): it counts less.
constexpr double kLaterWeight = 0.7;

}  // namespace

double LookaheadPolicy::OptionValue(const BoardModel& board, int tag, int piece,
                                    int heldNext) const {
    BoardModel after = board;
    const double now = PlacementValue(board, tag, piece, &after);
    if (heldNext == 0 || after.EmptyCells().empty()) {
        return now;
    }
    double later = -1e18;
    for (int next : after.EmptyCells()) {
        later = std::max(later, PlacementValue(after, next, heldNext, nullptr));
    }
    return now + kLaterWeight * later;
}

}  // namespace hexmerge::sim
