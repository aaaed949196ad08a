#pragma once

#include <functional>

namespace hexmerge {

class BoardCell;

// Carries out an item's skill on a cell for the rules. The skills provide it and start-up
// installs it, so the rules dispatch items without knowing the skill classes.
class SkillCaster {
public:
    using CompleteCallback = std::function<void(bool success)>;
    virtual ~SkillCaster() = default;
    // An id without a skill logs an error and never calls back.
    virtual void CastSkill(BoardCell* cell, int skillId, CompleteCallback callback) = 0;

    // The installed caster, or null: then no item acts.
    static SkillCaster* Current();
    static void Install(std::function<SkillCaster*()> provider);
};

}  // namespace hexmerge
