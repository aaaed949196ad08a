#include "board/PieceData.h"

#include "state/Data.h"
#include "ui/AssetPool.h"

namespace hexmerge {

const engine::Sprite* PieceData::m_Ico() const {
    return AssetPool::Instance().GetPieceIco(*this);
}

const engine::Sprite* PieceData::m_BackGround() const {
    return AssetPool::Instance().GetPieceBackGround(*this);
}

const PieceData* PieceData::m_NextLvPieceData() const {
    return Data::Instance().GetNextLevelPieceData(this, 1);
}

}  // namespace hexmerge
