#pragma once

#include <vector>

#include "skills/ISkill.h"

namespace hexmerge {

// Clears a cell and its six neighbours for points. Pieces that carry a drop are picked up first,
// so their drops are granted and they add nothing to the score.
class BombSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;

private:
    // The cell and its existing neighbours, in slot order, that hold a piece.
    static std::vector<BoardCell*> GetArea(BoardCell* cell);
    static int CountPlainPieces(const std::vector<BoardCell*>& areaList);
};

}  // namespace hexmerge
