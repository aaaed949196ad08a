#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Raises the cell's score coefficient; reports once the cell's bonus label has scaled in.
class Skill_AddCheckerScore : public ISkill {
public:
    void Cast(Checker* checker, CompleteCallback callback) override;
};

}  // namespace hexmerge
