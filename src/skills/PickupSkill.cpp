// Collecting a piece that carries a drop: takes it off its cell and grants one roll of it.
#include "skills/PickupSkill.h"

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "state/GameState.h"
#include "tables/DropTable.h"
#include "ui/DropAnimation.h"
#include "ui/MainScreen.h"

namespace hexmerge {

void PickupSkill::Cast(BoardCell* cell, CompleteCallback callback) {
    m_cell = cell;
    const PieceData* piece = cell->m_pieceData;
    if (piece == nullptr || piece->m_dropId <= 0) {
        Report(callback, false);
        return;
    }
    PickupDrop(piece->m_dropId);
    cell->SetPiece(nullptr, 0);
    Report(callback, true);
}

void PickupSkill::PickupDrop(int dropId) {
    for (const DropItem* item : DropTable::Instance().GetDropList(dropId)) {
        PickupOneDrop(*item);
    }
}

// The library count changes at once; the icon only shows where the new item went.
void PickupSkill::PickupOneDrop(const DropItem& dropData) {
    GameState& data = GameState::Instance();
    switch (dropData.m_dropType) {
        case DropType::Piece: {
            data.AddLibraryItem(dropData.m_id, dropData.m_num);
            const PieceData* piece = data.GetPieceData(dropData.m_id);
            DropAnimation::Play(piece->IconSprite(), m_cell->gameObject().worldPosition(),
                                MainScreen::Instance->ItemBarPosition(dropData.m_id), nullptr);
            break;
        }
        case DropType::Step:
            data.SetStep(data.Step() + dropData.m_num);
            break;
        default:
            engine::Log::Error("错误的掉落类型");
            break;
    }
}

}  // namespace hexmerge
