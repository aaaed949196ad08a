/*
 * Turns one board cell into a comma-joined record and back. Parse does all the checking and the
 * constructor relies on it; ToRecord writes the fields in the order Parse reads them, so the two
 * must change together.
 */
#include "save/SavedCell.h"

#include "save/SaveRecords.h"

namespace hexmerge {
namespace {
constexpr std::size_t kFixedFields = 4;
}

SavedCell::SavedCell(std::string_view str) {
    // A refused text leaves the member defaults in place.
    if (auto parsed = Parse(str)) {
        *this = std::move(*parsed);
    }
}

std::optional<SavedCell> SavedCell::Parse(std::string_view str, std::string* fault) {
    auto values = SaveRecords::ParseInts(SaveRecords::Split(str, ','), fault);
    if (!values) {
        return std::nullopt;
    }
    if (values->size() < kFixedFields) {
        if (fault != nullptr) {
            *fault = "it has " + std::to_string(values->size()) +
                     " fields, tag, piece, stamp and coefficient need 4";
        }
        return std::nullopt;
    }
    SavedCell data;
    data.m_cellTag = (*values)[0];
    data.m_pieceId = (*values)[1];
    data.m_placementStamp = (*values)[2];
    data.m_scoreCoefficient = (*values)[3];
    // Whatever follows the fourth field is a buff id: "3,12,7,100,5,6" gives 5 and 6, and exactly
    // four fields give an empty list.
    data.m_buffIds.assign(values->begin() + kFixedFields, values->end());
    return data;
}

std::string SavedCell::ToRecord() const {
    std::string text = std::to_string(m_cellTag) + ',' + std::to_string(m_pieceId) + ',' +
                       std::to_string(m_placementStamp) + ',' + std::to_string(m_scoreCoefficient);
    for (std::int32_t id : m_buffIds) {
        text += ',' + std::to_string(id);
    }
    return text;
}

}  // namespace hexmerge
