#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hexmerge {

// The saved state of one board cell, and its record text: tag, piece id, placement stamp and
// score coefficient, then the buff ids, all joined with ",".
struct SavedCell {
    std::int32_t m_cellTag = 0;
    std::int32_t m_pieceId = 0;
    std::int32_t m_placementStamp = 0;
    std::int32_t m_scoreCoefficient = 100;
    std::vector<std::int32_t> m_buffIds;

    SavedCell() = default;
    // Reads one cell record. A text that Parse refuses gives tag 0, which no board cell has, so
    // such a record restores nothing.
    explicit SavedCell(std::string_view str);

    // None, with `fault` set, for fewer than four fields or a field that is not a whole number.
    static std::optional<SavedCell> Parse(std::string_view str, std::string* fault = nullptr);
    std::string ToRecord() const;
};

}  // namespace hexmerge
