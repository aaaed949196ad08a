// One weighted candidate for the next piece, and its weight while the watch runs.
#include "state/WeightedCandidate.h"

#include <string>

#include "board/PieceData.h"
#include "state/GameState.h"
#include "tables/ConfigError.h"

namespace hexmerge {

namespace {

bool FearsWatch(const PieceData& piece) {
    switch (piece.m_type) {
        case PieceType::Animal:
        case PieceType::Bird:
            return true;
        // Basics depend on the level: level 1 is held back, while level 2 keeps its weight.
        case PieceType::Basics:
            return piece.m_level == 1;
        default:
            return false;
    }
}

const PieceData& RequirePiece(int id) {
    const PieceData* piece = GameState::Instance().GetPieceData(id);
    if (piece == nullptr) {
        throw ConfigError("random weight candidate: the piece table has no piece " +
                          std::to_string(id));
    }
    return *piece;
}

}  // namespace

// RequirePiece throws on an unknown id before FearsWatch reads the piece, so no candidate exists
// without a catalogue entry.
WeightedCandidate::WeightedCandidate(int id, int weight)
    : m_id(id), m_weight(weight), m_fearsWatch(FearsWatch(RequirePiece(id))) {}

std::int32_t WeightedCandidate::WeightInForce() const {
    // The watch is read on each call and m_weight stays untouched: weight 5 yields 0 at watch 2,
    // and 5 again at watch 0.
    return m_fearsWatch && GameState::Instance().Watch() > 0 ? 0 : m_weight;
}

}  // namespace hexmerge
