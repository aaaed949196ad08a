#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Turns a creature into a level-1 tomb that the player must place again; an empty cell gets
// a stone.
class BowSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;
};

}  // namespace hexmerge
