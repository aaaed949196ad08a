/*
 * Puts the trap buff on a cell at most once: an occupied or already trapped cell is left unchanged
 * and reports false.
 */
#include "skills/Skill_Trap.h"

#include "board/Checker.h"

namespace hexmerge {
namespace {
constexpr int kTrapBuffId = 2;
}

void Skill_Trap::Cast(Checker* checker, CompleteCallback callback) {
    if (checker->m_pieceData != nullptr || checker->HasBuff(kTrapBuffId)) {
        Report(callback, false);
        return;
    }
    checker->AddBuff(kTrapBuffId);
    Report(callback, true);
}

}  // namespace hexmerge
