#include "skills/Skill_Axe.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"

namespace hexmerge {

void Skill_Axe::Cast(Checker* checker, CompleteCallback callback) {
    const PieceData* piece = checker->m_pieceData;
    if (piece == nullptr) {
        SkillEffects::PlaceStone(checker);
        Report(callback, true);
        return;
    }
    // Pieces that carry a drop are for the pickup, which grants what they hold.
    if (SkillEffects::IsCreature(piece) || piece->m_dropId != 0) {
        Report(callback, false);
        return;
    }
    checker->SetPiece(nullptr, 0);
    Report(callback, true);
}

}  // namespace hexmerge
