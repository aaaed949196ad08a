#pragma once

#include <array>

namespace hexmerge::model {

// The 37 cells of the board and who touches whom. Tags run from 1: the centre, then the rings
// of 6, 12 and 18 cells, each ring in the order its cells grew from the ring inside it. Direction
// i of a cell points at i x 60 degrees from straight down; the opposite of i is (i + 3) mod 6.
class BoardShape {
public:
    static constexpr int kCellCount = 37;
    static constexpr int kNoCell = 0;

    static const BoardShape& Get();

    // The tag of the neighbour of `tag` in `direction`, or kNoCell at the board's edge.
    int Neighbor(int tag, int direction) const { return m_neighbors[tag - 1][direction]; }
    const std::array<int, 6>& Neighbors(int tag) const { return m_neighbors[tag - 1]; }

private:
    BoardShape();
    void Grow();
    int AddCell();
    void Link(int a, int b, int direction);

    std::array<std::array<int, 6>, kCellCount> m_neighbors{};
    int m_cellCount = 0;
};

}  // namespace hexmerge::model
