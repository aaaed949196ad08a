#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Lays a trap buff on an empty cell that has none.
class Skill_Trap : public ISkill {
public:
    void Cast(Checker* checker, CompleteCallback callback) override;
};

}  // namespace hexmerge
