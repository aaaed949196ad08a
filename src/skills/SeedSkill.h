#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Plants the seed piece, with a seed buff under it, on an empty cell.
class SeedSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;
};

}  // namespace hexmerge
