/*
 * Turns a model::PlayState into the record texts and the step number of a saved game, without
 * touching the store. FormatStateRecords copies each part of the state into the matching
 * SaveRecords type, with small helpers for cells and counts, and SaveRecords::Format decides the
 * layout of the text.
 */
#include "save/StateRecords.h"

#include <vector>

#include "board/SavedCell.h"
#include "save/SaveRecords.h"

namespace hexmerge {

namespace {

// An empty cell keeps no stamp in the record, whatever the cell held before.
SavedCell SavedCellOf(int tag, const model::CellState& cell) {
    SavedCell saved;
    saved.m_cellTag = tag;
    saved.m_pieceId = cell.pieceId;
    saved.m_placementStamp = cell.IsEmpty() ? 0 : cell.stamp;
    saved.m_scoreCoefficient = cell.coefficient;
    for (const model::BuffState& buff : cell.buffs) {
        saved.m_buffIds.push_back(buff.id);
    }
    return saved;
}

// The pairs keep the order in which the list iterates.
SaveRecords::Pairs PairsOf(const model::CountList& counts) {
    return SaveRecords::Pairs(counts.begin(), counts.end());
}

}  // namespace

StateRecords FormatStateRecords(const model::PlayState& state) {
    StateRecords records;
    records.baseData = SaveRecords::Format(
        SaveRecords::BaseData{state.score, state.watch, PairsOf(state.library)});
    records.currentAndStored = SaveRecords::Format(
        SaveRecords::CurrentAndStoredPieces{state.currentPiece, state.storedPiece});
    std::vector<SavedCell> cells;
    cells.reserve(state.cells.size());
    // Tags start at 1, since 0 is what an unreadable cell record yields; the cells enter the
    // record in tag order.
    for (int tag = 1; tag <= model::BoardShape::kCellCount; ++tag) {
        cells.push_back(SavedCellOf(tag, state.Cell(tag)));
    }
    records.board = SaveRecords::Format(cells);
    records.step = state.step;
    records.addStepTime = SaveRecords::FormatAddStepTime(state.lastAddStepTime);
    records.advert =
        SaveRecords::Format(SaveRecords::Advert{state.rescueUsed, state.refilledItems});
    const model::Statistics& stats = state.statistics;
    // Filled by position, so the order here has to follow the members of StatisticsRecord.
    records.statistics = SaveRecords::Format(SaveRecords::StatisticsRecord{
        stats.rewardViews, stats.stepsUsed, stats.mergeCount, PairsOf(stats.drawnPieces),
        PairsOf(stats.piecesMade), PairsOf(stats.skillUses)});
    return records;
}

}  // namespace hexmerge
