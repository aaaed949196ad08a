#pragma once

#include <cstdint>

namespace hexmerge {

// One weighted candidate for the next current piece.
class WeightedCandidate {
public:
    // Looks the piece up in the loaded piece table; throws ConfigError when it has no such id.
    WeightedCandidate(int id, int weight);

    std::int32_t m_id = 0;
    std::int32_t m_weight = 0;
    // Creatures and the lowest basic piece are kept off the board while the watch runs.
    bool m_fearsWatch = false;

    // The weight in force now: 0 for a candidate that fears the watch while the watch runs.
    std::int32_t WeightInForce() const;
};

}  // namespace hexmerge
