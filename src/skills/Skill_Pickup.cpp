/*
 * Empties a cell whose piece carries a drop and grants the items rolled for it. Cast passes the
 * drop id to PickupDrop, which hands each item to PickupOneDrop; m_checker carries the cell along,
 * as the start of the icon's flight.
 */
#include "skills/Skill_Pickup.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "state/Data.h"
#include "tables/Data_Drop.h"
#include "ui/DropAnimation.h"
#include "ui/UI.h"

namespace hexmerge {

void Skill_Pickup::Cast(Checker* checker, CompleteCallback callback) {
    // Stored before the check, so even a refused cast replaces the previous cell.
    m_checker = checker;
    const PieceData* piece = checker->m_pieceData;
    // Zero and negative drop ids are both refused, and the piece stays on its cell.
    if (piece == nullptr || piece->m_dropId <= 0) {
        Report(callback, false);
        return;
    }
    PickupDrop(piece->m_dropId);
    checker->SetPiece(nullptr, 0);
    Report(callback, true);
}

void Skill_Pickup::PickupDrop(int dropId) {
    for (const DropItemData* item : Data_Drop::Instance().GetDropList(dropId)) {
        PickupOneDrop(*item);
    }
}

// The library count changes at once; the icon only shows where the new item went.
void Skill_Pickup::PickupOneDrop(const DropItemData& dropData) {
    Data& data = Data::Instance();
    switch (dropData.m_dropType) {
        case DropType::Piece: {
            data.AddLibPiece(dropData.m_id, dropData.m_num);
            const PieceData* piece = data.GetPieceData(dropData.m_id);
            DropAnimation::Play(piece->m_Ico(), m_checker->gameObject().worldPosition(),
                                UI::Instance->GetLibPiecePos(dropData.m_id), nullptr);
            break;
        }
        case DropType::Step:
            data.m_Step(data.m_Step() + dropData.m_num);
            break;
        default:
            // An unknown type is only logged; the remaining items of the roll are still granted.
            engine::Log::Error("错误的掉落类型");
            break;
    }
}

}  // namespace hexmerge
