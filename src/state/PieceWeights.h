#pragma once

#include <cstdint>
#include <vector>

#include "state/WeightTableReader.h"
#include "state/WeightedCandidate.h"

namespace hexmerge {

class PieceData;

// The new-piece weights by score tier, and the weighted draw of the next current piece.
class PieceWeights {
public:
    static PieceWeights& Instance();
    // Drops the singleton; the next Instance() starts without tiers (between test cases).
    static void ResetInstance();

    // Reads the weight table; needs the piece table loaded. Throws ConfigError on a bad table.
    void Init();

    // The tier in force for the current score: the first, in table order, whose threshold
    // reaches the score, else the last one. Null while no table is loaded.
    const RandomTierList::value_type* TierInForce() const;
    // The candidates of the tier in force (empty while no table is loaded).
    const std::vector<WeightedCandidate>& CandidatesInForce() const;
    // One weighted draw from the tier in force; null when its weights in force add up to 0.
    const PieceData* GetNewPiece() const;

    // The sum of the weights in force, in list order.
    static std::int32_t TotalWeight(const std::vector<WeightedCandidate>& list);
    // The candidate that a roll in [0, TotalWeight) lands on; null when none does.
    static const WeightedCandidate* Choose(const std::vector<WeightedCandidate>& list,
                                           std::int32_t roll);

    RandomTierList m_tiers;

private:
    PieceWeights() = default;
};

}  // namespace hexmerge
