// The shovel: lifts any piece but a creature to place again; an empty cell gets a stone.
#include "skills/ShovelSkill.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"

namespace hexmerge {

void ShovelSkill::Cast(BoardCell* cell, CompleteCallback callback) {
    const PieceData* piece = cell->m_pieceData;
    if (piece == nullptr) {
        SkillEffects::PlaceStone(cell);
        Report(callback, true);
        return;
    }
    if (SkillEffects::IsCreature(piece)) {
        Report(callback, false);
        return;
    }
    // The lifted piece keeps its drop: it is only moved, not collected.
    cell->SetPiece(nullptr, 0);
    SkillEffects::SendToReadyCell(cell, piece);
    Report(callback, true);
}

}  // namespace hexmerge
