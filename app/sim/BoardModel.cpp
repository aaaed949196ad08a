// Group search and merge chains on a policy's copy of the board.
#include "BoardModel.h"

#include <algorithm>

namespace hexmerge::sim {

constexpr int kMergeGroupSize = 3;

BoardModel::BoardModel(const cli::PlayerView& view) {
    for (const cli::CellView& cell : view.cells) {
        // Tag 0 stands for "no cell" and the arrays end at 37, so other tags are skipped. A tag
        // the view does not mention keeps piece 0 and is listed as empty.
        if (cell.tag > 0 && cell.tag < static_cast<int>(m_pieces.size())) {
            m_pieces[static_cast<std::size_t>(cell.tag)] = cell.piece;
            m_neighbors[static_cast<std::size_t>(cell.tag)] = cell.neighbors;
        }
    }
    RefreshEmptyCells();
}

const std::array<int, 6>& BoardModel::NeighborsOf(int tag) const {
    return m_neighbors[static_cast<std::size_t>(tag)];
}

int BoardModel::EmptyNeighborCount(int tag) const {
    int count = 0;
    for (int neighbor : NeighborsOf(tag)) {
        // A neighbor of 0 marks the board's edge and is ruled out first; otherwise the unused
        // index 0, which holds 0, would count as an empty cell.
        count += neighbor != 0 && PieceAt(neighbor) == 0 ? 1 : 0;
    }
    return count;
}

void BoardModel::RefreshEmptyCells() {
    m_empty.clear();
    for (int tag = 1; tag < static_cast<int>(m_pieces.size()); ++tag) {
        if (m_pieces[static_cast<std::size_t>(tag)] == 0) {
            m_empty.push_back(tag);
        }
    }
}

std::vector<int> BoardModel::GroupAt(int tag) const {
    const int piece = PieceAt(tag);
    std::vector<int> group{tag};
    if (piece == 0) {
        return group;
    }
    std::array<bool, 38> seen{};
    seen[static_cast<std::size_t>(tag)] = true;
    // `group` is also the queue of the search: cells added at its end are visited later by this
    // same loop. It runs by index because push_back may move the elements.
    for (std::size_t next = 0; next < group.size(); ++next) {
        for (int neighbor : NeighborsOf(group[next])) {
            if (neighbor != 0 && !seen[static_cast<std::size_t>(neighbor)] &&
                PieceAt(neighbor) == piece) {
                seen[static_cast<std::size_t>(neighbor)] = true;
                group.push_back(neighbor);
            }
        }
    }
    return group;
}

// Changes this copy for good, so a policy that tries several placements needs a fresh copy for
// each.
PlacementOutcome BoardModel::Place(int tag, int piece) {
    PlacementOutcome outcome;
    m_pieces[static_cast<std::size_t>(tag)] = piece;
    // Each round looks again from `tag`, where the merged piece lands, so one merge can set off
    // the next. The guard ends a chain after 16 merges.
    for (int guard = 0; guard < 16; ++guard) {
        const auto facts = cli::LookUpPiece(PieceAt(tag));
        if (!facts || !facts->mergeable) {
            break;
        }
        const std::vector<int> group = GroupAt(tag);
        outcome.largestGroup = std::max(outcome.largestGroup, static_cast<int>(group.size()));
        const int merged = static_cast<int>(group.size()) >= kMergeGroupSize
                               ? cli::MergedPieceId(facts->id, static_cast<int>(group.size()))
                               : facts->id;
        if (merged == facts->id) {
            break;
        }
        // The whole group, `tag` included, is cleared before the new piece is written; the other
        // order would wipe out the result.
        for (int cell : group) {
            m_pieces[static_cast<std::size_t>(cell)] = 0;
        }
        m_pieces[static_cast<std::size_t>(tag)] = merged;
        ++outcome.merges;
        // Scored with the piece as it was before the merge: three pieces of score 5 add 15.
        outcome.points += facts->score * static_cast<int>(group.size());
    }
    // A piece that cannot merge leaves the loop before its group is measured, so the size would
    // otherwise stay 0.
    outcome.largestGroup = std::max(outcome.largestGroup, 1);
    RefreshEmptyCells();
    return outcome;
}

}  // namespace hexmerge::sim
