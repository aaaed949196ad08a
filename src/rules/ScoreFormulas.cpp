// The score of a merge and of a bomb blast, both raised by the board bonus.
#include "rules/ScoreFormulas.h"

#include <cstdint>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/core/Math.h"
#include "rules/RulesController.h"
#include "state/GameState.h"
#include "tables/Constants.h"

namespace hexmerge {
namespace {
// Merge and bomb scores are computed in single precision and truncated toward zero; a sum beyond
// the 32-bit range (from extreme table values) is held at its end.
int Truncate(float value) {
    return engine::SaturatingTruncate(value);
}

constexpr std::size_t kUnscoredGroupMembers = 2;
}  // namespace

int ScoreFormulas::MergeScore(const std::vector<BoardCell*>& group, const PieceData* nextLevel,
                              const BoardCell* mergeCell) {
    float sum = 0;
    for (std::size_t i = kUnscoredGroupMembers; i < group.size(); ++i) {
        sum += static_cast<float>(group[i]->m_pieceData->m_score);
    }
    sum += static_cast<float>(nextLevel->m_score);
    sum *= static_cast<float>(mergeCell->m_scoreCoefficient) / 100.0f;
    sum += SceneScoreFactor();
    return Truncate(sum);
}

int ScoreFormulas::BombScore(const std::vector<BoardCell*>& cells) {
    float sum = 0;
    for (const BoardCell* cell : cells) {
        if (cell->m_pieceData != nullptr) {
            sum += static_cast<float>(cell->m_pieceData->m_score);
        }
    }
    sum += SceneScoreFactor();
    return Truncate(sum);
}

float ScoreFormulas::SceneScoreFactor() {
    if (RulesController::Instance == nullptr) {
        return 0;
    }
    const int topLevel = GameState::Instance().GetMaxLevel(PieceType::Basics);
    float sum = 0;
    for (const BoardCell* cell : RulesController::Instance->m_cells) {
        const PieceData* piece = cell->m_pieceData;
        if (piece != nullptr && piece->m_type == PieceType::Basics && piece->m_level == topLevel) {
            const std::int64_t weighted =
                static_cast<std::int64_t>(piece->m_score) * cell->m_scoreCoefficient;
            sum += static_cast<float>(weighted) / 100.0f;
        }
    }
    return sum * Constants::Instance().m_topBasicScoreFactor;
}

}  // namespace hexmerge
