#pragma once

#include <vector>

namespace hexmerge {

class BoardCell;
class PieceData;

// The score formulas of merges and of the bomb, both raised by the board bonus.
class ScoreFormulas {
public:
    // The first two members of the group add nothing; only the merge cell's coefficient counts.
    static int MergeScore(const std::vector<BoardCell*>& group, const PieceData* nextLevel,
                          const BoardCell* mergeCell);
    static int BombScore(const std::vector<BoardCell*>& cells);
    // The bonus every top-level basic piece on the board adds to each score, with its own cell's
    // coefficient.
    static float SceneScoreFactor();
};

}  // namespace hexmerge
