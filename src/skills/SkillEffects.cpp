#include "skills/SkillEffects.h"

#include "board/Checker.h"
#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "rules/GameLogic.h"
#include "state/Data.h"
#include "state/Data_Statis.h"
#include "ui/DropAnimation.h"
#include "ui/UI.h"

namespace hexmerge {

bool SkillEffects::IsCreature(const PieceData* piece) {
    return piece != nullptr &&
           (piece->m_type == PieceType::Animal || piece->m_type == PieceType::Bird);
}

void SkillEffects::PlaceStone(Checker* checker) {
    const PieceData* stone = Data::Instance().GetPieceData(PieceType::Stone, 1);
    Data_Statis::Instance().PieceEvolution(stone->m_id, 1);
    GameLogic::Instance->SetCheckerData(checker, stone);
}

void SkillEffects::SendToReadyCell(const Checker* from, const PieceData* piece) {
    GameLogic::Instance->m_handleEnable = false;
    UI* ui = UI::Instance;
    ui->m_newChecker->gameObject().SetActive(false);
    ui->m_readyChecker->gameObject().SetActive(true);
    ui->m_readyChecker->SetPiece(nullptr, 0);
    DropAnimation::Play_AddSpeed(piece->m_Ico(), from->gameObject().worldPosition(),
                                 ui->m_newChecker->gameObject().worldPosition(), [piece] {
                                     GameLogic::Instance->m_handleEnable = true;
                                     Data::Instance().m_ReadyPiece(piece);
                                 });
}

}  // namespace hexmerge
