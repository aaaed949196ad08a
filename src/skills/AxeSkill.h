#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Removes a piece that neither moves nor carries a drop; an empty cell gets a stone.
class AxeSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;
};

}  // namespace hexmerge
