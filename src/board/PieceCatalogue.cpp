// The piece catalogue: the rows of the piece table and the lookups every subsystem uses.
#include "board/PieceCatalogue.h"

#include <string>

#include "board/PieceData.h"
#include "board/PieceTableReader.h"
#include "tables/ConfigError.h"

namespace hexmerge {
namespace {
std::unique_ptr<PieceCatalogue>& Slot() {
    static std::unique_ptr<PieceCatalogue> instance;
    return instance;
}

// Groups below three also give one step; PieceData::NextLevelPiece relies on this by passing 1.
int LevelStepFor(int groupSize) {
    if (groupSize <= 4) {
        return 1;
    }
    return groupSize <= 6 ? 2 : 3;
}
}  // namespace

PieceCatalogue& PieceCatalogue::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new PieceCatalogue());
    }
    return *slot;
}

// Row pointers handed out earlier dangle after this call.
void PieceCatalogue::ResetInstance() {
    Slot().reset();
}

// Moving the containers leaves the pieces where they are on the heap, so the pointers in both maps
// stay valid. Rows of an earlier load are destroyed.
void PieceCatalogue::Load(PieceTableReader&& reader) {
    m_rows = std::move(reader.m_rows);
    m_piecesByKind = std::move(reader.m_piecesByKind);
    m_piecesById = std::move(reader.m_piecesById);
}

const PieceData* PieceCatalogue::GetPieceData(PieceType type, int level) const {
    auto it = m_piecesByKind.find(type);
    // Levels count from 1: with three rows, level 3 is index 2 and level 4 throws.
    if (it == m_piecesByKind.end() || level < 1 || level > static_cast<int>(it->second.size())) {
        throw ConfigError(std::string(PieceTableReader::kXmlPath) +
                          ": the piece table has no level " + std::to_string(level) + " of kind " +
                          std::to_string(static_cast<int>(type)));
    }
    return it->second[level - 1];
}

const PieceData* PieceCatalogue::GetPieceData(int id) const {
    auto it = m_piecesById.find(id);
    return it != m_piecesById.end() ? it->second : nullptr;
}

// Levels run from 1 without gaps, so the row count is the highest level; an unknown kind gives 0.
int PieceCatalogue::GetMaxLevel(PieceType type) const {
    auto it = m_piecesByKind.find(type);
    return it != m_piecesByKind.end() ? static_cast<int>(it->second.size()) : 0;
}

const PieceData* PieceCatalogue::GetNextLevelPiece(const PieceData* piece, int groupSize) const {
    const int target = piece->m_level + LevelStepFor(groupSize);
    auto it = m_piecesByKind.find(piece->m_type);
    // The step is taken whole or not at all: at level 4 of 5, a group of five aims at 6 and gets
    // the same piece back, not level 5.
    if (it != m_piecesByKind.end() && target <= static_cast<int>(it->second.size())) {
        return it->second[target - 1];
    }
    return piece;
}

}  // namespace hexmerge
