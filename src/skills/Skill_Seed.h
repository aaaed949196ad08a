#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Plants the seed piece, with a seed buff under it, on an empty cell.
class Skill_Seed : public ISkill {
public:
    void Cast(Checker* checker, CompleteCallback callback) override;
};

}  // namespace hexmerge
