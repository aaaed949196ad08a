#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Adds watch turns; the cell it is cast on does not matter.
class Skill_Watch : public ISkill {
public:
    void Cast(Checker* checker, CompleteCallback callback) override;
};

}  // namespace hexmerge
