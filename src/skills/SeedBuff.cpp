// The seed's buff: grows its cell into the piece that completes a merge with its neighbours.
#include "skills/SeedBuff.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "model/CountList.h"
#include "rules/RulesController.h"
#include "skills/SkillManager.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"

namespace hexmerge {
namespace {

constexpr int kPickupSkillId = 1;

const PieceData* MergeablePiece(const BoardCell* cell) {
    if (cell == nullptr || cell->m_pieceData == nullptr || !cell->m_pieceData->m_mergeable) {
        return nullptr;
    }
    return cell->m_pieceData;
}

bool CarriesDrop(const PieceData* piece) {
    return piece->m_dropId > 0 || piece->NextLevelPiece()->m_dropId > 0;
}

// Lowest level wins; `tieOnKind` lets the lower kind win among equal levels. Earlier candidates
// win every remaining tie.
const PieceData* Lowest(const std::vector<const PieceData*>& candidates, bool tieOnKind) {
    const PieceData* best = nullptr;
    for (const PieceData* candidate : candidates) {
        const bool better =
            best == nullptr || candidate->m_level < best->m_level ||
            (tieOnKind && candidate->m_level == best->m_level && candidate->m_type < best->m_type);
        if (better) {
            best = candidate;
        }
    }
    return best;
}

}  // namespace

SeedBuff::SeedBuff(BoardCell* cell) : IBuff(kBuffId, cell) {
    m_triggerType = BuffTriggerType::AfterFitCheck;
}

bool SeedBuff::OnTrigger() {
    ++m_triggerCount;
    const std::vector<const PieceData*> candidates = GrowablePieces();
    if (!candidates.empty()) {
        GrowInto(GetPieceData(candidates));
        return true;
    }
    // Only a seed that never grew leaves something behind.
    if (m_triggerCount == 1) {
        TurnToStone();
    }
    return false;
}

void SeedBuff::GrowInto(const PieceData* piece) {
    BoardCell* cell = m_cell;
    // Whatever stood on the cell is collected first, so a piece with a drop is not lost.
    SkillManager::Instance().CastSkill(cell, kPickupSkillId, nullptr);
    cell->SetPiece(piece, 0);
}

void SeedBuff::TurnToStone() {
    const PieceData* stone = GameState::Instance().GetPieceData(PieceType::Stone, 1);
    PlayStatistics::Instance().CountPiecesMade(stone->m_id, 1);
    m_cell->SetPiece(stone, 0);
}

std::vector<const PieceData*> SeedBuff::GrowablePieces() const {
    model::CountList counts;
    for (const BoardCell* neighbor : m_cell->m_neighbors) {
        if (const PieceData* piece = MergeablePiece(neighbor)) {
            ++model::CountOf(counts, piece->m_id);
        }
    }
    // A piece only one neighbour holds still completes a merge when that neighbour's group has
    // another member; the seed's own cell is in that group when it holds the same piece.
    const model::CountList neighborCounts = counts;
    const Board& board = *RulesController::Instance->m_board;
    const PieceData* own = m_cell->m_pieceData;
    for (BoardCell* neighbor : m_cell->m_neighbors) {
        const PieceData* piece = MergeablePiece(neighbor);
        if (piece == nullptr || model::CountIn(neighborCounts, piece->m_id) != 1) {
            continue;
        }
        int groupSize = static_cast<int>(board.GetConnectedGroup(neighbor).size());
        if (own != nullptr && own->m_id == piece->m_id) {
            --groupSize;
        }
        model::CountOf(counts, piece->m_id) = groupSize;
    }
    std::vector<const PieceData*> candidates;
    for (const auto& [id, count] : counts) {
        if (count > 1) {
            candidates.push_back(GameState::Instance().GetPieceData(id));
        }
    }
    return candidates;
}

const PieceData* SeedBuff::GetPieceData(const std::vector<const PieceData*>& candidates) {
    const int tombBelowTop = GameState::Instance().GetMaxLevel(PieceType::Tomb) - 1;
    for (const PieceData* candidate : candidates) {
        if (candidate->m_type == PieceType::Tomb && candidate->m_level == tombBelowTop) {
            return candidate;
        }
    }
    std::vector<const PieceData*> dropping;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(dropping), CarriesDrop);
    if (!dropping.empty()) {
        return Lowest(dropping, false);
    }
    return Lowest(candidates, true);
}

}  // namespace hexmerge
