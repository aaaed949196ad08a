#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Raises the cell's score coefficient; reports once the cell's bonus label has scaled in.
class ScoreBonusSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;
};

}  // namespace hexmerge
