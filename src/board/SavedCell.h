#pragma once

#include <cstdint>
#include <vector>

namespace hexmerge {

// The saved state of one board cell. Its record text (tag, piece id, placement stamp and score
// coefficient, then the buff ids, all joined with ",") is read and written by SaveRecords.
struct SavedCell {
    std::int32_t m_cellTag = 0;
    std::int32_t m_pieceId = 0;
    std::int32_t m_placementStamp = 0;
    std::int32_t m_scoreCoefficient = 100;
    std::vector<std::int32_t> m_buffIds;
};

}  // namespace hexmerge
