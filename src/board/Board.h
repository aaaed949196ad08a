#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace hexmerge {

class BoardCell;

// The 37 cells of the hexagonal board (tags 1 to 37: the centre, then rings of 6, 12 and 18),
// built once from a template cell, and the graph questions of the rules.
class Board : public engine::ComponentOf<Board> {
public:
    static constexpr int kCellCount = 37;
    // The board whose cells were built last; the save store and the skills read it.
    static inline Board* Instance = nullptr;
    ~Board() override;

    std::vector<BoardCell*> m_cells;
    BoardCell* m_cellTemplate = nullptr;

    const std::vector<BoardCell*>& Init();
    // The connected group of cells holding `cell`'s piece id, starting with `cell`.
    std::vector<BoardCell*> GetConnectedGroup(BoardCell* cell) const;
    // Extends `group` breadth-first from position `startIndex` with every cell holding
    // the piece id of the list's first cell.
    void GetConnectedGroup(std::vector<BoardCell*>& group, int startIndex) const;
    static bool CanMerge(const BoardCell* a, const BoardCell* b);
    bool HasEmptyCell() const;
    bool HasCollectableCell() const;
    void Clear();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<BoardCell*> CreateMissingNeighbors(BoardCell* source);
    BoardCell* CreateNeighbor(BoardCell* source, int direction);
    static void Link(BoardCell* a, BoardCell* b, int direction);
};

}  // namespace hexmerge
