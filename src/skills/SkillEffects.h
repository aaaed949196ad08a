#pragma once

namespace hexmerge {

class BoardCell;
class PieceData;

// The steps that several skills share.
class SkillEffects {
public:
    // Animals and birds: the pieces that move by themselves.
    static bool IsCreature(const PieceData* piece);
    // An axe, bow or shovel on an empty cell leaves a level-1 stone there, placed like a player's
    // piece so that it takes part in the merges that follow.
    static void PlaceStone(BoardCell* cell);
    // Lifts nothing itself: flies `piece`'s icon from `from` to the new-piece cell and, on
    // landing, hands `piece` to the player as the ready piece. Taps are refused during the flight.
    static void SendToReadyCell(const BoardCell* from, const PieceData* piece);
};

}  // namespace hexmerge
