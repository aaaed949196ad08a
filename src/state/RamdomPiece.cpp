/*
 * Pairs a piece id with a draw weight that drops to 0 while the watch is above 0, for animals,
 * birds and level 1 basics. Whether a piece is affected is settled once at construction, so the
 * piece must already be in Data; the watch is read afresh at each m_Weight call.
 */
#include "state/RamdomPiece.h"

#include <string>

#include "board/ConfigError.h"
#include "board/PieceData.h"
#include "state/Data.h"

namespace hexmerge {

namespace {

bool FearsWatch(const PieceData& piece) {
    switch (piece.m_type) {
        case PieceType::Animal:
        case PieceType::Bird:
            return true;
        case PieceType::Basics:
            return piece.m_lv == 1;
        default:
            return false;
    }
}

const PieceData& RequirePiece(int id) {
    const PieceData* piece = Data::Instance().GetPieceData(id);
    if (piece == nullptr) {
        throw ConfigError("random weight candidate: the piece table has no piece " +
                          std::to_string(id));
    }
    return *piece;
}

}  // namespace

RamdomPiece::RamdomPiece(int id, int wieght)
    : m_id(id), m_weight(wieght), m_fearWatch(FearsWatch(RequirePiece(id))) {}

std::int32_t RamdomPiece::m_Weight() const {
    return m_fearWatch && Data::Instance().m_Watch() > 0 ? 0 : m_weight;
}

}  // namespace hexmerge
