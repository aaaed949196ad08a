#pragma once

#include <string>
#include <vector>

#include "board/SavedCell.h"

namespace hexmerge {

// The board record, written at the end of every turn, kept formatted between turns: a turn
// changes a few cells, so only their texts are made again and the record is joined anew only
// when one changed. The text is the same as SaveRecords::Format gives for the same cells.
class BoardRecordText {
public:
    const std::string& Format(const std::vector<SavedCell>& cells);

private:
    bool SameCell(std::size_t index, const SavedCell& cell) const;
    void Join();

    std::vector<SavedCell> m_cells;
    std::vector<std::string> m_cellTexts;
    std::string m_record;
};

}  // namespace hexmerge
