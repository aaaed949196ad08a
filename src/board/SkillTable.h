#pragma once

#include <map>
#include <vector>

#include "board/SkillData.h"

namespace hexmerge {

// The process-wide skill table, keyed by skill id.
class SkillTable {
public:
    static SkillTable& Instance();
    // Drops the singleton; the next Instance() starts empty again (between test cases).
    static void ResetInstance();

    // Replaces the table with the rows of `skillDataList`.
    void Init(std::vector<SkillData> skillDataList);
    // The row of `skillId`, or nullptr when the table has none.
    const SkillData* GetSkillData(int skillId) const;

    std::map<int, SkillData> m_skillsById;

private:
    SkillTable() = default;
};

}  // namespace hexmerge
