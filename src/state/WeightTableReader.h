#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/xml/Xml.h"
#include "state/WeightedCandidate.h"
#include "tables/XmlTable.h"

namespace hexmerge {

// Score tiers in the order their thresholds first occur in the table: (threshold, candidates).
using RandomTierList = std::vector<std::pair<std::int32_t, std::vector<WeightedCandidate>>>;

// Reads the new-piece weights by score tier. Needs the piece table loaded, because every
// candidate is looked up by id.
class WeightTableReader : public XmlTable {
public:
    static constexpr const char* kXmlPath = "Configer/RamdomWeight";

    // Loads and reads the table; throws ConfigError when it is missing or malformed, has no
    // tier, names a piece the piece table lacks, or gives a negative weight.
    WeightTableReader();

    RandomTierList m_tiers;

private:
    void Init(const engine::XmlNode& root);
    std::vector<WeightedCandidate>& TierOf(std::int32_t score);
    WeightedCandidate ReadCandidate(const engine::XmlNode& node) const;
    void CheckTierCanDraw(const engine::XmlNode& root, std::int32_t score,
                          const std::vector<WeightedCandidate>& candidates) const;
};

}  // namespace hexmerge
