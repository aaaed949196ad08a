#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Lays a trap buff on an empty cell that has none.
class TrapSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;
};

}  // namespace hexmerge
