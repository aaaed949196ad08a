#include "skills/Buff_Trap.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"
#include "state/Data.h"

namespace hexmerge {

Buff_Trap::Buff_Trap(Checker* checker) : IBuff(kBuffId, checker) {
    m_triggerType = BuffTriggerType::SetPiece;
    m_buffIco = "trap";
}

bool Buff_Trap::OnTrig() {
    if (SkillEffects::IsCreature(m_checker->m_pieceData)) {
        // Swapped in place: going through SetPiece again would run this trigger once more, and
        // the SetPiece that brought the creature redraws the cell anyway.
        m_checker->m_pieceData = Data::Instance().GetPieceData(PieceType::Tomb, 1);
    }
    return true;
}

}  // namespace hexmerge
