/*
 * Turns one cell's saved state into a comma-separated line of whole numbers and back. Parse needs
 * the four fixed fields and takes whatever follows them as buff ids, so "5,12,3,100,1" has one
 * buff, 1. ToRecord writes the same order, and the two must change together.
 */
#include "save/SaveCheckerData.h"

#include "save/SaveRecords.h"

namespace hexmerge {
namespace {
constexpr std::size_t kFixedFields = 4;
}

SaveCheckerData::SaveCheckerData(std::string_view str) {
    // A text that cannot be parsed leaves the defaults in place, without a word to the caller.
    if (auto parsed = Parse(str)) {
        *this = std::move(*parsed);
    }
}

std::optional<SaveCheckerData> SaveCheckerData::Parse(std::string_view str, std::string* fault) {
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
    SaveCheckerData data;
    data.m_checkerTag = (*values)[0];
    data.m_pieceId = (*values)[1];
    data.m_dataIndex = (*values)[2];
    data.m_scoreCoefficient = (*values)[3];
    // With exactly four values the range is empty, and so is the list.
    data.m_buffIdList.assign(values->begin() + kFixedFields, values->end());
    return data;
}

std::string SaveCheckerData::ToRecord() const {
    std::string text = std::to_string(m_checkerTag) + ',' + std::to_string(m_pieceId) + ',' +
                       std::to_string(m_dataIndex) + ',' + std::to_string(m_scoreCoefficient);
    for (std::int32_t id : m_buffIdList) {
        text += ',' + std::to_string(id);
    }
    return text;
}

}  // namespace hexmerge
