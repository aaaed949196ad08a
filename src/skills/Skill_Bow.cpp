/*
 * Turns a creature into a level-1 tomb for the ready cell, puts a stone on an empty cell and
 * refuses any other piece.
 */
#include "skills/Skill_Bow.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"
#include "state/Data.h"

namespace hexmerge {

void Skill_Bow::Cast(Checker* checker, CompleteCallback callback) {
    if (checker->m_pieceData == nullptr) {
        SkillEffects::PlaceStone(checker);
        Report(callback, true);
        return;
    }
    if (!SkillEffects::IsCreature(checker->m_pieceData)) {
        Report(callback, false);
        return;
    }
    // The tomb does not take the creature's place: this cell ends up empty.
    checker->SetPiece(nullptr, 0);
    SkillEffects::SendToReadyCell(checker, Data::Instance().GetPieceData(PieceType::Tomb, 1));
    Report(callback, true);
}

}  // namespace hexmerge
