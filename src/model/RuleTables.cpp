/*
 * Keeps the piece rows in one list and finds them by id, through a dense index or a map, or by
 * kind and level, through id lists per kind. Level and merge lookups resolve to an id and then use
 * the id lookup. Returned pointers lead into the row list, so a later AddPiece can invalidate
 * them.
 */
#include "model/RuleTables.h"

namespace hexmerge::model {

namespace {
int LevelStepFor(int groupSize) {
    if (groupSize >= 7) {
        return 3;
    }
    if (groupSize >= 5) {
        return 2;
    }
    return 1;
}
}  // namespace

void RuleTables::AddPiece(PieceRow row) {
    std::vector<int>& kind = m_idsByKind[row.kind];
    kind.push_back(row.id);
    // Whatever level the row came with is replaced by its position within its kind, counted from
    // 1.
    row.level = static_cast<int>(kind.size());
    const int index = static_cast<int>(m_rows.size());
    m_rows.push_back(row);
    if (row.id >= 0 && row.id < kDirectIds) {
        if (m_rowByDirectId.size() <= static_cast<std::size_t>(row.id)) {
            m_rowByDirectId.resize(static_cast<std::size_t>(row.id) + 1, -1);
        }
        m_rowByDirectId[static_cast<std::size_t>(row.id)] = index;
    } else {
        m_rowByOtherId[row.id] = index;
    }
}

const PieceRow* RuleTables::Piece(int id) const {
    if (id >= 0 && static_cast<std::size_t>(id) < m_rowByDirectId.size()) {
        const int index = m_rowByDirectId[static_cast<std::size_t>(id)];
        return index >= 0 ? &m_rows[static_cast<std::size_t>(index)] : nullptr;
    }
    // Small ids past the end of the index also get here; AddPiece never puts them in the map, so
    // they answer null.
    const auto found = m_rowByOtherId.find(id);
    return found != m_rowByOtherId.end() ? &m_rows[static_cast<std::size_t>(found->second)]
                                         : nullptr;
}

const PieceRow* RuleTables::Piece(PieceKind kind, int level) const {
    const auto found = m_idsByKind.find(kind);
    if (found == m_idsByKind.end() || level < 1 || level > static_cast<int>(found->second.size())) {
        return nullptr;
    }
    return Piece(found->second[level - 1]);
}

int RuleTables::MaxLevel(PieceKind kind) const {
    const auto found = m_idsByKind.find(kind);
    return found != m_idsByKind.end() ? static_cast<int>(found->second.size()) : 0;
}

const PieceRow& RuleTables::NextLevel(const PieceRow& piece, int groupSize) const {
    // There is no clamping: a level 2 piece in a group of 5 asks for level 4, and if its kind ends
    // at level 3 it stays at level 2.
    const PieceRow* next = Piece(piece.kind, piece.level + LevelStepFor(groupSize));
    return next != nullptr ? *next : piece;
}

}  // namespace hexmerge::model
