// The trap: lays a trap buff on an empty cell that has none.
#include "skills/TrapSkill.h"

#include "board/BoardCell.h"

namespace hexmerge {
namespace {
constexpr int kTrapBuffId = 2;
}

void TrapSkill::Cast(BoardCell* cell, CompleteCallback callback) {
    if (cell->m_pieceData != nullptr || cell->HasBuff(kTrapBuffId)) {
        Report(callback, false);
        return;
    }
    cell->AddBuff(kTrapBuffId);
    Report(callback, true);
}

}  // namespace hexmerge
