#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/SavedCell.h"

namespace hexmerge {

// The texts of the saved game's records, apart from the state store: each record as plain
// values, its writer (Format) and its reader (Parse*). Readers take a non-empty text (an absent
// or empty record is a fresh game and never reaches them); they answer none for a text that the
// writers cannot have produced, with `fault` saying what is wrong with it.
class SaveRecords {
public:
    // (id, count) pairs in their enumeration order.
    using Pairs = std::vector<std::pair<int, int>>;

    struct BaseData {
        std::int32_t score = 0;
        std::int32_t watch = 0;  // as stored; the store floors it at 0
        Pairs library;
    };
    struct CurrentAndStoredPieces {
        int newPieceId = 0;
        int savePieceId = 0;  // 0: no stored piece
    };
    struct Advert {
        bool rescueUsed = false;
        std::vector<int> buySkillList;
    };
    struct StatisticsRecord {
        std::int32_t rewardViews = 0;
        std::int32_t stepsUsed = 0;
        std::int32_t mergeCount = 0;
        Pairs drawnPieces;
        Pairs piecesMade;
        Pairs skillUses;
    };

    static std::string Format(const BaseData& record);
    static std::string Format(const CurrentAndStoredPieces& record);
    static std::string Format(const std::vector<SavedCell>& cells);
    static std::string Format(const Advert& record);
    static std::string Format(const StatisticsRecord& record);
    static std::string FormatAddStepTime(std::int64_t seconds);

    // At most the first `limit` bytes of `text` (never half a character), with how much more
    // there is: a log line that quotes a record stays readable whatever the record holds.
    static constexpr std::size_t kExcerptLength = 120;
    static std::string Excerpt(std::string_view text, std::size_t limit = kExcerptLength);

    static std::optional<BaseData> ParseBaseData(std::string_view text, std::string* fault);
    static std::optional<CurrentAndStoredPieces> ParseCurrentAndStored(std::string_view text,
                                                                       std::string* fault);
    // The cells in record order; every tag is a board cell's and appears once.
    static std::optional<std::vector<SavedCell>> ParseBoard(std::string_view text,
                                                            std::string* fault);
    static std::optional<Advert> ParseAdvert(std::string_view text, std::string* fault);
    static std::optional<StatisticsRecord> ParseStatistics(std::string_view text,
                                                           std::string* fault);
    static std::optional<std::int64_t> ParseAddStepTime(std::string_view text, std::string* fault);

    // The common field rules: split at every `separator` (an empty text is one empty field);
    // a field is a decimal integer with an optional sign and surrounding white space.
    // One cell record; none, with `fault` set, for fewer than four fields or a field that is not
    // a whole number.
    static std::optional<SavedCell> ParseCell(std::string_view text, std::string* fault = nullptr);
    static std::string FormatCell(const SavedCell& cell);
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    static std::optional<std::int32_t> ParseInt(std::string_view field);
    static std::optional<std::int64_t> ParseInt64(std::string_view field);
    // Every field of `fields` as an integer; none, with `fault` naming the first that is not.
    static std::optional<std::vector<std::int32_t>> ParseInts(
        const std::vector<std::string_view>& fields, std::string* fault);
};

}  // namespace hexmerge
