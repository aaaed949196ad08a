#include "skills/Skill_Seed.h"

#include "board/Checker.h"
#include "rules/GameLogic.h"
#include "state/Data.h"

namespace hexmerge {
namespace {
constexpr int kSeedBuffId = 1;
constexpr int kSeedPieceId = 604;
}  // namespace

void Skill_Seed::Cast(Checker* checker, CompleteCallback callback) {
    if (checker->m_pieceData != nullptr) {
        Report(callback, false);
        return;
    }
    // A seed already on the cell is not looked for: a second one grows beside it.
    checker->AddBuff(kSeedBuffId);
    GameLogic::Instance->SetCheckerData(checker, Data::Instance().GetPieceData(kSeedPieceId));
    Report(callback, true);
}

}  // namespace hexmerge
