#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Lifts any piece that is not a creature so the player can place it again; an empty cell gets
// a stone.
class ShovelSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;
};

}  // namespace hexmerge
