#include "skills/Buff_Seed.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "board/Checker.h"
#include "board/Checkerboard.h"
#include "board/PieceData.h"
#include "rules/GameLogic.h"
#include "skills/SkillManager.h"
#include "state/Data.h"
#include "state/Data_Statis.h"

namespace hexmerge {
namespace {

constexpr int kPickupSkillId = 1;

// (piece id, count) in the order the ids were first met.
using IdCounts = std::vector<std::pair<int, int>>;

int& CountOf(IdCounts& counts, int id) {
    auto found = std::find_if(counts.begin(), counts.end(),
                              [id](const auto& entry) { return entry.first == id; });
    if (found == counts.end()) {
        counts.emplace_back(id, 0);
        return counts.back().second;
    }
    return found->second;
}

int CountIn(const IdCounts& counts, int id) {
    auto found = std::find_if(counts.begin(), counts.end(),
                              [id](const auto& entry) { return entry.first == id; });
    return found != counts.end() ? found->second : 0;
}

const PieceData* MergeablePiece(const Checker* checker) {
    if (checker == nullptr || checker->m_pieceData == nullptr ||
        !checker->m_pieceData->m_fitEnable) {
        return nullptr;
    }
    return checker->m_pieceData;
}

bool CarriesDrop(const PieceData* piece) {
    return piece->m_dropId > 0 || piece->m_NextLvPieceData()->m_dropId > 0;
}

// Lowest level wins; `tieOnKind` lets the lower kind win among equal levels. Earlier candidates
// win every remaining tie.
const PieceData* Lowest(const std::vector<const PieceData*>& candidates, bool tieOnKind) {
    const PieceData* best = nullptr;
    for (const PieceData* candidate : candidates) {
        const bool better =
            best == nullptr || candidate->m_lv < best->m_lv ||
            (tieOnKind && candidate->m_lv == best->m_lv && candidate->m_type < best->m_type);
        if (better) {
            best = candidate;
        }
    }
    return best;
}

}  // namespace

Buff_Seed::Buff_Seed(Checker* checker) : IBuff(kBuffId, checker) {
    m_triggerType = BuffTriggerType::AfterFitCheck;
}

bool Buff_Seed::OnTrig() {
    ++m_trigNum;
    const std::vector<const PieceData*> candidates = GetEffectiveCheckerList();
    if (!candidates.empty()) {
        GrowInto(GetPieceData(candidates));
        return true;
    }
    // Only a seed that never grew leaves something behind.
    if (m_trigNum == 1) {
        TurnToStone();
    }
    return false;
}

void Buff_Seed::GrowInto(const PieceData* piece) {
    Checker* cell = m_checker;
    // Whatever stood on the cell is collected first, so a piece with a drop is not lost.
    SkillManager::Instance().CastSkill(cell, kPickupSkillId, nullptr);
    cell->SetPiece(piece, 0);
}

void Buff_Seed::TurnToStone() {
    const PieceData* stone = Data::Instance().GetPieceData(PieceType::Stone, 1);
    Data_Statis::Instance().PieceEvolution(stone->m_id, 1);
    m_checker->SetPiece(stone, 0);
}

std::vector<const PieceData*> Buff_Seed::GetEffectiveCheckerList() const {
    IdCounts counts;
    for (const Checker* neighbor : m_checker->m_neighbors) {
        if (const PieceData* piece = MergeablePiece(neighbor)) {
            ++CountOf(counts, piece->m_id);
        }
    }
    // A piece only one neighbour holds still completes a merge when that neighbour's group has
    // another member; the seed's own cell is in that group when it holds the same piece.
    const IdCounts neighborCounts = counts;
    const Checkerboard& board = *GameLogic::Instance->m_Checkerboard;
    const PieceData* own = m_checker->m_pieceData;
    for (Checker* neighbor : m_checker->m_neighbors) {
        const PieceData* piece = MergeablePiece(neighbor);
        if (piece == nullptr || CountIn(neighborCounts, piece->m_id) != 1) {
            continue;
        }
        int groupSize = static_cast<int>(board.GetContinuChckerList(neighbor).size());
        if (own != nullptr && own->m_id == piece->m_id) {
            --groupSize;
        }
        CountOf(counts, piece->m_id) = groupSize;
    }
    std::vector<const PieceData*> candidates;
    for (const auto& [id, count] : counts) {
        if (count > 1) {
            candidates.push_back(Data::Instance().GetPieceData(id));
        }
    }
    return candidates;
}

const PieceData* Buff_Seed::GetPieceData(const std::vector<const PieceData*>& candidates) {
    const int tombBelowTop = Data::Instance().GetMaxLv(PieceType::Tomb) - 1;
    for (const PieceData* candidate : candidates) {
        if (candidate->m_type == PieceType::Tomb && candidate->m_lv == tombBelowTop) {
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
