#pragma once

#include <vector>

#include "board/IBuff.h"

namespace hexmerge {

class PieceData;

// Grows its cell into a piece that completes a merge with the neighbours, each time the cell is
// taken from the merge-check queue, until nothing around it can be completed.
class SeedBuff : public IBuff {
public:
    static constexpr int kBuffId = 1;

    explicit SeedBuff(BoardCell* cell);

    int m_triggerCount = 0;

    bool OnTrigger() override;

    // Every piece that, put on the cell, would touch at least two equal pieces: in the order
    // the neighbours first show them.
    std::vector<const PieceData*> GrowablePieces() const;
    // The candidate the seed grows into: the tomb just below the top tomb, else the lowest
    // piece that carries a drop or grows into one, else the lowest piece (then the lowest kind).
    static const PieceData* GetPieceData(const std::vector<const PieceData*>& candidates);

private:
    void GrowInto(const PieceData* piece);
    void TurnToStone();
};

}  // namespace hexmerge
