/*
 * Draws the next piece by weight from the tier that fits the current score. GetNewPiece sums the
 * tier's weights, rolls against that sum and lets Choose turn the roll into a candidate, whose id
 * Data resolves to a piece. Until Init has loaded the tiers, a draw yields null.
 */
#include "state/Data_RandomPiece.h"

#include <memory>

#include "engine/core/Random.h"
#include "state/Data.h"

namespace hexmerge {

namespace {

std::unique_ptr<Data_RandomPiece>& Slot() {
    static std::unique_ptr<Data_RandomPiece> s_instance;
    return s_instance;
}

}  // namespace

Data_RandomPiece& Data_RandomPiece::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Data_RandomPiece());
    }
    return *slot;
}

void Data_RandomPiece::ResetInstance() {
    Slot().reset();
}

void Data_RandomPiece::Init() {
    RamdomWeightDecode table;
    m_randomPieceDataDic = std::move(table.m_randomPieceDataDic);
}

const RandomTierList::value_type* Data_RandomPiece::TierInForce() const {
    if (m_randomPieceDataDic.empty()) {
        return nullptr;
    }
    const std::int32_t score = Data::Instance().m_Score();
    // A tier's key is the highest score it serves, and the first match wins, so tiers must be in
    // ascending order. With keys 100 and 500, score 100 takes the first, 101 the second, and 501
    // falls through to the last.
    for (const auto& tier : m_randomPieceDataDic) {
        if (tier.first >= score) {
            return &tier;
        }
    }
    return &m_randomPieceDataDic.back();
}

const std::vector<RamdomPiece>& Data_RandomPiece::m_RandomList() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<RamdomPiece> s_none;
    const auto* tier = TierInForce();
    return tier != nullptr ? tier->second : s_none;
}

std::int32_t Data_RandomPiece::TotalWeight(const std::vector<RamdomPiece>& list) {
    std::int32_t total = 0;
    for (const RamdomPiece& candidate : list) {
        total += candidate.m_Weight();
    }
    return total;
}

const RamdomPiece* Data_RandomPiece::Choose(const std::vector<RamdomPiece>& list,
                                            std::int32_t roll) {
    std::int32_t runningSum = 0;
    for (const RamdomPiece& candidate : list) {
        runningSum += candidate.m_Weight();
        // Weights 2, 0 and 3 give sums 2, 2 and 5: rolls 0 and 1 pick the first, 2 to 4 the third,
        // and the zero weight is never picked.
        if (roll < runningSum) {
            return &candidate;
        }
    }
    return nullptr;
}

const PieceData* Data_RandomPiece::GetNewPiece() const {
    const std::vector<RamdomPiece>& list = m_RandomList();
    const std::int32_t roll = engine::Random::Instance().Range(0, TotalWeight(list));
    const RamdomPiece* chosen = Choose(list, roll);
    return chosen != nullptr ? Data::Instance().GetPieceData(chosen->m_id) : nullptr;
}

}  // namespace hexmerge
