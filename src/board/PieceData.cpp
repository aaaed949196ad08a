// One row of the piece table: its pictures and the piece one level higher.
#include "board/PieceData.h"

#include "board/AssetPool.h"
#include "board/PieceCatalogue.h"

namespace hexmerge {

const engine::Sprite* PieceData::IconSprite() const {
    return AssetPool::Instance().GetPieceIcon(*this);
}

const engine::Sprite* PieceData::BackgroundSprite() const {
    return AssetPool::Instance().GetPieceBackground(*this);
}

const PieceData* PieceData::NextLevelPiece() const {
    return PieceCatalogue::Instance().GetNextLevelPiece(this, 1);
}

}  // namespace hexmerge
