// Keeps the values read from the saved game inside the ranges that the rules can use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/SavedCell.h"
#include "save/SaveRecords.h"
#include "state/GameState.h"

namespace hexmerge {

class PieceData;

// Each check takes a record as the reader parsed it and puts every value that the rules cannot
// use back into range: the nearest sound value where one exists, else the entry is dropped. Each
// change is reported with the field, the value found and what it became, so that a save edited
// or damaged by hand never plays on in silence. The checks are free of the state store: the
// piece table is asked through `lookup`.
class SaveChecks {
public:
    // (field, value found, what it became)
    using Report = std::function<void(const std::string&, std::int64_t, const std::string&)>;
    using PieceLookup = std::function<const PieceData*(int)>;

    // Counts above this come from no game; they stay far from the overflow of a 32-bit count.
    static constexpr std::int32_t kMaxCount = 999999;
    // A cell's score coefficient in percent: at least 1, at most a thousand-fold.
    static constexpr std::int32_t kMinCoefficient = 1;
    static constexpr std::int32_t kMaxCoefficient = 100000;
    // Step clock stamps within about 30,000 years either side of 1970.
    static constexpr std::int64_t kMaxStamp = GameState::kMaxTimeStamp;
    static constexpr int kKnownBuffIds[] = {1, 2};

    static void CheckBaseData(SaveRecords::BaseData& record, const PieceLookup& lookup,
                              const Report& report);
    static void CheckBoard(std::vector<SavedCell>& cells, const PieceLookup& lookup,
                           const Report& report);
    static void CheckAdvert(SaveRecords::Advert& record, std::int32_t storedFlag,
                            const Report& report);
    static void CheckStatistics(SaveRecords::StatisticsRecord& record, const Report& report);
    static std::int64_t CheckStamp(std::int64_t seconds, const Report& report);

    // Whether `piece` can sit in the item library: an item that the bar can cast.
    static bool IsLibraryItem(const PieceData* piece);
};

}  // namespace hexmerge
