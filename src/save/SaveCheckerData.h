#pragma once

#include <cstdint>
#include <vector>

namespace hexmerge {

// The saved state of one board cell.
struct SaveCheckerData {
    std::int32_t m_checkerTag = 0;
    std::int32_t m_pieceId = 0;
    std::int32_t m_dataIndex = 0;
    std::int32_t m_scoreCoefficient = 100;
    std::vector<std::int32_t> m_buffIdList;
};

}  // namespace hexmerge
