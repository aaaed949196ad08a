#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Removes a piece that neither moves nor carries a drop; an empty cell gets a stone.
class Skill_Axe : public ISkill {
public:
    void Cast(Checker* checker, CompleteCallback callback) override;
};

}  // namespace hexmerge
