#pragma once

#include <functional>

#include "engine/core/InstalledService.h"

namespace hexmerge {

class BoardCell;

// Carries out an item's skill on a cell for the rules. The skills provide it and start-up
// installs it, so the rules dispatch items without knowing the skill classes.
class SkillCaster : public engine::InstalledService<SkillCaster> {
public:
    using CompleteCallback = std::function<void(bool success)>;
    virtual ~SkillCaster() = default;
    // An id without a skill logs an error and never calls back.
    virtual void CastSkill(BoardCell* cell, int skillId, CompleteCallback callback) = 0;
};

}  // namespace hexmerge
