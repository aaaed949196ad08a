// Reads the new-piece weight table: score tiers and the weighted candidates of each.
#include "state/WeightTableReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "state/GameState.h"
#include "tables/XmlAttributes.h"

namespace hexmerge {

WeightTableReader::WeightTableReader() {
    Init(LoadXml(kXmlPath));
}

void WeightTableReader::Init(const engine::XmlNode& root) {
    for (const engine::XmlNode& tier : root.Children("random")) {
        std::vector<WeightedCandidate>& candidates =
            TierOf(XmlAttributes::GetIntAttr(tier, "score", *this));
        for (const engine::XmlNode& piece : tier.Children("piece")) {
            candidates.push_back(ReadCandidate(piece));
        }
    }
    if (m_tiers.empty()) {
        // Without a tier there is no list to draw the next piece from at any score.
        Fail(root, "the table has no <random> tier");
    }
    for (const auto& [score, candidates] : m_tiers) {
        CheckTierCanDraw(root, score, candidates);
    }
}

// A tier whose weights add up to nothing leaves a game without a current piece; one whose
// weights add up beyond 32 bits cannot be drawn from with a 32-bit roll.
void WeightTableReader::CheckTierCanDraw(const engine::XmlNode& root, std::int32_t score,
                                         const std::vector<WeightedCandidate>& candidates) const {
    std::int64_t total = 0;
    for (const WeightedCandidate& candidate : candidates) {
        total += candidate.m_weight;
    }
    const std::string tier = "the tier of score " + std::to_string(score);
    if (total == 0) {
        Fail(root, tier + " has no candidate of positive weight, so it can never yield a piece");
    }
    if (total > INT32_MAX) {
        Fail(root, tier + " has weights that add up to " + std::to_string(total) +
                       ", more than 2147483647");
    }
}

// A threshold given again extends its first tier, which keeps its place in the walk order.
std::vector<WeightedCandidate>& WeightTableReader::TierOf(std::int32_t score) {
    const auto found = std::find_if(m_tiers.begin(), m_tiers.end(),
                                    [score](const auto& tier) { return tier.first == score; });
    if (found != m_tiers.end()) {
        return found->second;
    }
    return m_tiers.emplace_back(score, std::vector<WeightedCandidate>{}).second;
}

WeightedCandidate WeightTableReader::ReadCandidate(const engine::XmlNode& node) const {
    const int id = XmlAttributes::GetIntAttr(node, "id", *this);
    const int weight = XmlAttributes::GetIntAttr(node, "weight", *this);
    if (GameState::Instance().GetPieceData(id) == nullptr) {
        Fail(node, "piece id " + std::to_string(id) + " is not in the piece table");
    }
    if (weight < 0) {
        Fail(node, "piece id " + std::to_string(id) + " has the negative weight " +
                       std::to_string(weight));
    }
    return WeightedCandidate(id, weight);
}

}  // namespace hexmerge
