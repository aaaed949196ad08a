#pragma once

#include <map>
#include <memory>
#include <vector>

#include "board/PieceType.h"

namespace hexmerge {

class PieceData;
class PieceTableReader;

// Every piece row of the piece table, by id and by kind in level order. The rows are made once
// at start-up, never change and are shared by pointer for the whole run.
class PieceCatalogue {
public:
    static PieceCatalogue& Instance();
    // Drops the singleton and its rows; the next Instance() is empty (between test cases).
    static void ResetInstance();

    // Takes over the rows a reader built.
    void Load(PieceTableReader&& reader);

    // Throws ConfigError when the kind has no such level.
    const PieceData* GetPieceData(PieceType type, int level) const;
    // Null for an id the table does not have.
    const PieceData* GetPieceData(int id) const;
    int GetMaxLevel(PieceType type) const;
    // The piece a group of `groupSize` equal pieces merges into: one level up for 3-4, two for
    // 5-6, three for more; the piece itself when its kind has no such level.
    const PieceData* GetNextLevelPiece(const PieceData* piece, int groupSize) const;

    std::map<PieceType, std::vector<const PieceData*>> m_piecesByKind;  // level order
    std::map<int, const PieceData*> m_piecesById;

private:
    PieceCatalogue() = default;
    std::vector<std::unique_ptr<PieceData>> m_rows;  // owns every piece row for the whole run
};

}  // namespace hexmerge
