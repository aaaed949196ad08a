#include "board/PieceData.h"

#include "state/GameState.h"
#include "board/AssetPool.h"

namespace hexmerge {

const engine::Sprite* PieceData::IconSprite() const {
    return AssetPool::Instance().GetPieceIcon(*this);
}

const engine::Sprite* PieceData::BackgroundSprite() const {
    return AssetPool::Instance().GetPieceBackground(*this);
}

const PieceData* PieceData::NextLevelPiece() const {
    return GameState::Instance().GetNextLevelPiece(this, 1);
}

}  // namespace hexmerge
