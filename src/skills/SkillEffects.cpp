// The steps several skills share: telling creatures, placing a stone, sending a piece back.
#include "skills/SkillEffects.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "rules/RulesController.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "ui/DropAnimation.h"
#include "ui/MainScreen.h"

namespace hexmerge {

// False for null, so a cell's piece can be passed without checking for an empty cell.
bool SkillEffects::IsCreature(const PieceData* piece) {
    return piece != nullptr &&
           (piece->m_type == PieceType::Animal || piece->m_type == PieceType::Bird);
}

// Goes through the rules controller, not the cell's own SetPiece; the stone is counted in the
// statistics here, before it is placed.
void SkillEffects::PlaceStone(BoardCell* cell) {
    const PieceData* stone = GameState::Instance().GetPieceData(PieceType::Stone, 1);
    PlayStatistics::Instance().CountPiecesMade(stone->m_id, 1);
    RulesController::Instance->SetCellPiece(cell, stone);
}

// The caller empties the source cell itself; `from` only supplies the start position.
void SkillEffects::SendToReadyCell(const BoardCell* from, const PieceData* piece) {
    RulesController::Instance->m_inputEnabled = false;
    MainScreen* ui = MainScreen::Instance;
    // The current-piece cell is hidden while the emptied ready cell shows, yet its position is
    // still the icon's destination.
    ui->m_currentPieceCell->gameObject().SetActive(false);
    ui->m_readyPieceCell->gameObject().SetActive(true);
    ui->m_readyPieceCell->SetPiece(nullptr, 0);
    DropAnimation::FlyIcon(piece->IconSprite(), from->gameObject().worldPosition(),
                           ui->m_currentPieceCell->gameObject().worldPosition(), [piece] {
                               // Only the pointer is kept during the flight, so the piece data
                               // must outlive it.
                               RulesController::Instance->m_inputEnabled = true;
                               GameState::Instance().SetReadyPiece(piece);
                           });
}

}  // namespace hexmerge
