// The range checks of the saved game's values.
#include "save/SaveChecks.h"

#include <algorithm>
#include <climits>

#include "board/PieceData.h"
#include "board/PieceType.h"

namespace hexmerge {
namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// `value` within [low, high]; a change is reported.
template <typename T>
T Clamped(T value, T low, T high, const std::string& field, const SaveChecks::Report& report) {
    // `low` must not be above `high`, or std::clamp is undefined. All three share the type T, so
    // the limits have to be given in the type of the value.
    const T kept = std::clamp(value, low, high);
    if (kept != value) {
        report(field, value, Number(kept));
    }
    return kept;
}

// Changes the counts in place and leaves the keys alone. The upper limit is the largest value of
// the type, so in effect only negative counts change: -3 becomes 0.
void CheckCounts(SaveRecords::Pairs& pairs, const std::string& what,
                 const SaveChecks::Report& report) {
    for (auto& [key, count] : pairs) {
        count = Clamped(count, 0, INT32_MAX, what + " of " + Number(key), report);
    }
}

}  // namespace

// Accepts null, so the result of a lookup can be passed straight in.
bool SaveChecks::IsLibraryItem(const PieceData* piece) {
    return piece != nullptr && piece->m_type == PieceType::Skill && piece->m_skillId != 0;
}

void SaveChecks::CheckBaseData(SaveRecords::BaseData& record, const PieceLookup& lookup,
                               const Report& report) {
    record.score = Clamped(record.score, 0, INT32_MAX, "score", report);
    record.watch = Clamped(record.watch, 0, kMaxCount, "watch", report);
    // The kept items go into a new list, in their old order, because erasing from the list under
    // the loop would upset the iteration. A dropped item takes its count with it.
    SaveRecords::Pairs kept;
    for (const auto& [id, count] : record.library) {
        if (!IsLibraryItem(lookup(id))) {
            report("library item", id, "dropped, it is no item of the bar");
            continue;
        }
        kept.emplace_back(id, Clamped(count, 0, kMaxCount, "count of item " + Number(id), report));
    }
    record.library = std::move(kept);
}

void SaveChecks::CheckBoard(std::vector<SavedCell>& cells, const PieceLookup& lookup,
                            const Report& report) {
    for (SavedCell& cell : cells) {
        const std::string where = "cell " + Number(cell.m_cellTag);
        // Piece id 0 stands for an empty cell and is not looked up, so it is not reported as an
        // unknown piece.
        const PieceData* piece = cell.m_pieceId != 0 ? lookup(cell.m_pieceId) : nullptr;
        if (cell.m_pieceId != 0 && (piece == nullptr || piece->m_type == PieceType::Skill)) {
            // The report comes before the id is set to 0, as it has to name the value that was
            // found.
            report(where + " piece", cell.m_pieceId,
                   piece == nullptr ? "0, the piece table does not hold it"
                                    : "0, an item is never left on a cell");
            cell.m_pieceId = 0;
        }
        cell.m_placementStamp =
            Clamped(cell.m_placementStamp, 0, INT32_MAX, where + " stamp", report);
        // Applies to empty cells as well. A coefficient of 0 becomes 1, and 250000 becomes 100000.
        cell.m_scoreCoefficient = Clamped(cell.m_scoreCoefficient, kMinCoefficient, kMaxCoefficient,
                                          where + " coefficient", report);
        // Unknown ids are left out and the others keep their order: 1, 7, 2 becomes 1, 2. An id
        // listed twice stays twice.
        std::vector<std::int32_t> buffs;
        for (std::int32_t id : cell.m_buffIds) {
            if (std::find(std::begin(kKnownBuffIds), std::end(kKnownBuffIds), id) ==
                std::end(kKnownBuffIds)) {
                report(where + " buff", id, "dropped, there is no such buff");
            } else {
                buffs.push_back(id);
            }
        }
        cell.m_buffIds = std::move(buffs);
    }
}

void SaveChecks::CheckAdvert(SaveRecords::Advert& record, std::int32_t storedFlag,
                             const Report& report) {
    // ParseAdvert sets the flag only for the exact text "1", so it reads a stored 5 as unused. The
    // raw number settles it here: 5 becomes used, -2 unused. For 0 and 1 the record is left as the
    // reader made it.
    if (storedFlag != 0 && storedFlag != 1) {
        record.rescueUsed = storedFlag > 0;
        report("rescue flag", storedFlag, record.rescueUsed ? "1" : "0");
    }
}

void SaveChecks::CheckStatistics(SaveRecords::StatisticsRecord& record, const Report& report) {
    record.rewardViews = Clamped(record.rewardViews, 0, INT32_MAX, "reward views", report);
    record.stepsUsed = Clamped(record.stepsUsed, 0, INT32_MAX, "steps used", report);
    record.mergeCount = Clamped(record.mergeCount, 0, INT32_MAX, "merges", report);
    CheckCounts(record.drawnPieces, "draws", report);
    CheckCounts(record.piecesMade, "pieces made", report);
    CheckCounts(record.skillUses, "uses", report);
}

// The range is the same on both sides of zero, so negative stamps are valid. The argument is a
// copy, and the caller has to use the returned value.
std::int64_t SaveChecks::CheckStamp(std::int64_t seconds, const Report& report) {
    return Clamped(seconds, -kMaxStamp, kMaxStamp, "seconds", report);
}

}  // namespace hexmerge
