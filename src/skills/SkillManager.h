#pragma once

#include <map>
#include <memory>

#include "rules/SkillCaster.h"
#include "skills/ISkill.h"

namespace hexmerge {

// Turns a skill id into the object that carries the skill out. One object per id is made on the
// id's first cast and serves every later cast of it for the rest of the process.
class SkillManager : public SkillCaster {
public:
    static SkillManager& Instance();
    // Drops the singleton and its skill objects (between test cases).
    static void ResetInstance();

    std::map<int, std::unique_ptr<ISkill>> m_skillInstances;

    // An id without a skill class logs an error and never calls back.
    void CastSkill(BoardCell* cell, int skillId, ISkill::CompleteCallback callback) override;
    // A new object of the class bound to `skillId`, or null (with an error line) for any other id.
    static std::unique_ptr<ISkill> CreateSkill(int skillId);

private:
    SkillManager() = default;
};

}  // namespace hexmerge
