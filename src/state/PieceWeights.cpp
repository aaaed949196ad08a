// The new-piece weights by score tier, and the weighted draw of the next current piece.
#include "state/PieceWeights.h"

#include <memory>

#include "engine/core/Random.h"
#include "state/GameState.h"

namespace hexmerge {

namespace {

std::unique_ptr<PieceWeights>& Slot() {
    static std::unique_ptr<PieceWeights> s_instance;
    return s_instance;
}

}  // namespace

PieceWeights& PieceWeights::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new PieceWeights());
    }
    return *slot;
}

void PieceWeights::ResetInstance() {
    Slot().reset();
}

void PieceWeights::Init() {
    WeightTableReader table;
    // The reader fills its own list and throws on a bad table before this line, so a failed load
    // leaves the earlier tiers in place.
    m_tiers = std::move(table.m_tiers);
}

const RandomTierList::value_type* PieceWeights::TierInForce() const {
    if (m_tiers.empty()) {
        return nullptr;
    }
    const std::int32_t score = GameState::Instance().Score();
    // A threshold is the highest score its tier serves. With thresholds 100 and 500, score 100
    // takes the first tier, 101 the second, and 900 falls through to the last. The walk follows
    // table order without sorting, so a large threshold listed early hides smaller ones after it.
    for (const auto& tier : m_tiers) {
        if (tier.first >= score) {
            return &tier;
        }
    }
    return &m_tiers.back();
}

const std::vector<WeightedCandidate>& PieceWeights::CandidatesInForce() const {
    static const std::vector<WeightedCandidate> s_none;
    const auto* tier = TierInForce();
    return tier != nullptr ? tier->second : s_none;
}

// Sums the same weights that Choose walks, so the watch must not change between the two calls of
// one draw.
std::int32_t PieceWeights::TotalWeight(const std::vector<WeightedCandidate>& list) {
    std::int32_t total = 0;
    for (const WeightedCandidate& candidate : list) {
        total += candidate.WeightInForce();
    }
    return total;
}

const WeightedCandidate* PieceWeights::Choose(const std::vector<WeightedCandidate>& list,
                                              std::int32_t roll) {
    std::int32_t runningSum = 0;
    for (const WeightedCandidate& candidate : list) {
        runningSum += candidate.WeightInForce();
        // The strict comparison gives each candidate as many rolls as its weight. For weights 3,
        // 0, 5, rolls 0 to 2 take the first and 3 to 7 the third; the zero weight is passed over.
        if (roll < runningSum) {
            return &candidate;
        }
    }
    return nullptr;
}

const PieceData* PieceWeights::GetNewPiece() const {
    const std::vector<WeightedCandidate>& list = CandidatesInForce();
    const std::int32_t roll = engine::Random::Instance().Range(0, TotalWeight(list));
    const WeightedCandidate* chosen = Choose(list, roll);
    return chosen != nullptr ? GameState::Instance().GetPieceData(chosen->m_id) : nullptr;
}

}  // namespace hexmerge
