#pragma once

#include <vector>

namespace hexmerge {

class Checker;
class PieceData;

// The score formulas of merges and of the bomb, both raised by the board bonus.
class Calculation {
public:
    // The first two members of the group add nothing; only the merge cell's coefficient counts.
    static int CalculationScore(const std::vector<Checker*>& sameChckerList,
                                const PieceData* nextLevel, const Checker* fitOnChecker);
    static int CalculationBombScore(const std::vector<Checker*>& chckerList);
    // The bonus every top-level basic piece on the board adds to each score, with its own cell's
    // coefficient.
    static float s_SceneAddScore();
};

}  // namespace hexmerge
