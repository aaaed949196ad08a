#include "model/BoardShape.h"

#include <vector>

namespace hexmerge::model {

namespace {
constexpr int kRings = 3;

int Opposite(int direction) {
    return (direction + 3) % 6;
}
}  // namespace

const BoardShape& BoardShape::Get() {
    static const BoardShape s_shape;
    return s_shape;
}

BoardShape::BoardShape() {
    Grow();
}

// Ring by ring, every cell of the last ring grows a new cell in each direction it has no
// neighbour yet, and the new cell is linked to the grower's neighbours on either side of that
// direction. The links, and so the tags, are exactly those of the board the screen builds.
void BoardShape::Grow() {
    std::vector<int> frontier{AddCell()};
    for (int ring = 0; ring < kRings; ++ring) {
        std::vector<int> created;
        for (int source : frontier) {
            for (int direction = 0; direction < 6; ++direction) {
                if (Neighbor(source, direction) != kNoCell) {
                    continue;
                }
                const int cell = AddCell();
                Link(source, cell, direction);
                const int next = (direction + 1) % 6;
                const int prev = (direction + 5) % 6;
                if (const int n = Neighbor(source, next); n != kNoCell) {
                    Link(n, cell, prev);
                }
                if (const int p = Neighbor(source, prev); p != kNoCell) {
                    Link(p, cell, next);
                }
                created.push_back(cell);
            }
        }
        frontier = std::move(created);
    }
}

int BoardShape::AddCell() {
    return ++m_cellCount;
}

void BoardShape::Link(int a, int b, int direction) {
    m_neighbors[a - 1][direction] = b;
    m_neighbors[b - 1][Opposite(direction)] = a;
}

}  // namespace hexmerge::model
