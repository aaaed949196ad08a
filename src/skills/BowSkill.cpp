// The bow: turns a creature into a tomb to place again; an empty cell gets a stone.
#include "skills/BowSkill.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"
#include "state/GameState.h"

namespace hexmerge {

void BowSkill::Cast(BoardCell* cell, CompleteCallback callback) {
    if (cell->m_pieceData == nullptr) {
        SkillEffects::PlaceStone(cell);
        Report(callback, true);
        return;
    }
    if (!SkillEffects::IsCreature(cell->m_pieceData)) {
        Report(callback, false);
        return;
    }
    cell->SetPiece(nullptr, 0);
    SkillEffects::SendToReadyCell(cell, GameState::Instance().GetPieceData(PieceType::Tomb, 1));
    Report(callback, true);
}

}  // namespace hexmerge
