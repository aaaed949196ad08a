// The seed: plants the seed piece, with its buff under it, on an empty cell.
#include "skills/SeedSkill.h"

#include "board/BoardCell.h"
#include "board/PieceIds.h"
#include "rules/RulesController.h"
#include "state/GameState.h"

namespace hexmerge {
namespace {
constexpr int kSeedBuffId = 1;
}  // namespace

void SeedSkill::Cast(BoardCell* cell, CompleteCallback callback) {
    if (cell->m_pieceData != nullptr) {
        Report(callback, false);
        return;
    }
    // A seed already on the cell is not looked for: a second one grows beside it.
    cell->AddBuff(kSeedBuffId);
    RulesController::Instance->SetCellPiece(cell, GameState::Instance().GetPieceData(kSeedPiece));
    Report(callback, true);
}

}  // namespace hexmerge
