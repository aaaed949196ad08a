// A copy of the board a policy can try placements on: groups, merges and their worth.
#pragma once

#include <array>
#include <vector>

#include "cli/PlayerView.h"

namespace hexmerge::sim {

// What one placement would do at once: the merges it sets off, before creatures move.
struct PlacementOutcome {
    int merges = 0;
    int largestGroup = 0;  // the largest group of equal pieces the placed piece joins (1: alone)
    int points = 0;        // the worth of the merged pieces, as a guide to the score
};

class BoardModel {
public:
    explicit BoardModel(const cli::PlayerView& view);

    int PieceAt(int tag) const { return m_pieces[static_cast<std::size_t>(tag)]; }
    const std::vector<int>& EmptyCells() const { return m_empty; }
    const std::array<int, 6>& NeighborsOf(int tag) const;
    int EmptyNeighborCount(int tag) const;

    // Puts `piece` on the empty cell `tag` and runs the merges it sets off, chain after chain.
    PlacementOutcome Place(int tag, int piece);
    // The connected cells holding the same piece as `tag`, `tag` first.
    std::vector<int> GroupAt(int tag) const;

private:
    void RefreshEmptyCells();

    std::array<int, 38> m_pieces{};  // by tag; index 0 unused
    std::array<std::array<int, 6>, 38> m_neighbors{};
    std::vector<int> m_empty;
};

}  // namespace hexmerge::sim
