// The axe: removes a piece that neither moves nor carries a drop; an empty cell gets a stone.
#include "skills/AxeSkill.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"

namespace hexmerge {

void AxeSkill::Cast(BoardCell* cell, CompleteCallback callback) {
    const PieceData* piece = cell->m_pieceData;
    if (piece == nullptr) {
        SkillEffects::PlaceStone(cell);
        Report(callback, true);
        return;
    }
    // Pieces that carry a drop are for the pickup, which grants what they hold.
    if (SkillEffects::IsCreature(piece) || piece->m_dropId != 0) {
        Report(callback, false);
        return;
    }
    cell->SetPiece(nullptr, 0);
    Report(callback, true);
}

}  // namespace hexmerge
