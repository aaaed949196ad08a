#pragma once

#include "skills/IBuff.h"

namespace hexmerge {

// Turns every creature that arrives on its cell into a level-1 tomb, for the rest of the game.
class Buff_Trap : public IBuff {
public:
    static constexpr int kBuffId = 2;

    explicit Buff_Trap(Checker* checker);

    bool OnTrig() override;
};

}  // namespace hexmerge
