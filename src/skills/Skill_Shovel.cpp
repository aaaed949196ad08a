#include "skills/Skill_Shovel.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"

namespace hexmerge {

void Skill_Shovel::Cast(Checker* checker, CompleteCallback callback) {
    const PieceData* piece = checker->m_pieceData;
    if (piece == nullptr) {
        SkillEffects::PlaceStone(checker);
        Report(callback, true);
        return;
    }
    if (SkillEffects::IsCreature(piece)) {
        Report(callback, false);
        return;
    }
    // The lifted piece keeps its drop: it is only moved, not collected.
    checker->SetPiece(nullptr, 0);
    SkillEffects::SendToReadyCell(checker, piece);
    Report(callback, true);
}

}  // namespace hexmerge
