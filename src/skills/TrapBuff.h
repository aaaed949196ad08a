#pragma once

#include "board/IBuff.h"

namespace hexmerge {

// Turns every creature that arrives on its cell into a level-1 tomb, for the rest of the game.
class TrapBuff : public IBuff {
public:
    static constexpr int kBuffId = 2;

    explicit TrapBuff(BoardCell* cell);

    bool OnTrigger() override;
};

}  // namespace hexmerge
