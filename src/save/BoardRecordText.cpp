// The board record formatted cell by cell, again only where a cell changed.
#include "save/BoardRecordText.h"

#include "save/SaveRecords.h"

namespace hexmerge {

// A field that FormatCell writes has to be compared here, or a change in it alone would leave the
// old text in the record.
bool BoardRecordText::SameCell(std::size_t index, const SavedCell& cell) const {
    const SavedCell& kept = m_cells[index];
    return kept.m_cellTag == cell.m_cellTag && kept.m_pieceId == cell.m_pieceId &&
           kept.m_placementStamp == cell.m_placementStamp &&
           kept.m_scoreCoefficient == cell.m_scoreCoefficient && kept.m_buffIds == cell.m_buffIds;
}

// The first call with cells, and a change in their number, rebuild every text; otherwise cells are
// compared by position. The returned reference is to a member that the next call may rewrite.
const std::string& BoardRecordText::Format(const std::vector<SavedCell>& cells) {
    if (cells.size() != m_cells.size()) {
        m_cells = cells;
        m_cellTexts.clear();
        for (const SavedCell& cell : cells) {
            m_cellTexts.push_back(SaveRecords::FormatCell(cell));
        }
        Join();
        return m_record;
    }
    bool changed = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!SameCell(i, cells[i])) {
            m_cells[i] = cells[i];
            m_cellTexts[i] = SaveRecords::FormatCell(cells[i]);
            changed = true;
        }
    }
    if (changed) {
        Join();
    }
    return m_record;
}

void BoardRecordText::Join() {
    // Counts one separator less than there are texts: texts of 5, 6 and 7 characters need 2 + 18 =
    // 20, reserved once.
    std::size_t size = m_cellTexts.empty() ? 0 : m_cellTexts.size() - 1;
    for (const std::string& text : m_cellTexts) {
        size += text.size();
    }
    m_record.clear();
    m_record.reserve(size);
    for (std::size_t i = 0; i < m_cellTexts.size(); ++i) {
        if (i > 0) {
            m_record += ';';
        }
        m_record += m_cellTexts[i];
    }
}

}  // namespace hexmerge
