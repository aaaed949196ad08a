// The trap's buff: turns every creature that arrives on its cell into a level-1 tomb.
#include "skills/TrapBuff.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "skills/SkillEffects.h"
#include "state/GameState.h"

namespace hexmerge {

TrapBuff::TrapBuff(BoardCell* cell) : IBuff(kBuffId, cell) {
    m_triggerType = BuffTriggerType::SetPiece;
    m_buffIcon = "trap";
}

bool TrapBuff::OnTrigger() {
    if (SkillEffects::IsCreature(m_cell->m_pieceData)) {
        // Swapped in place: going through SetPiece again would run this trigger once more, and
        // the SetPiece that brought the creature redraws the cell anyway.
        m_cell->m_pieceData = GameState::Instance().GetPieceData(PieceType::Tomb, 1);
    }
    return true;
}

}  // namespace hexmerge
