#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

// Lifts any piece that is not a creature so the player can place it again; an empty cell gets
// a stone.
class Skill_Shovel : public ISkill {
public:
    void Cast(Checker* checker, CompleteCallback callback) override;
};

}  // namespace hexmerge
