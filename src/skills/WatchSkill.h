#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Adds watch turns; the cell it is cast on does not matter.
class WatchSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;
};

}  // namespace hexmerge
