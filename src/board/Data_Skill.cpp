/*
 * Keeps the skill rows in a singleton made on first use and looks them up by id, giving null for
 * an unknown one.
 */
#include "board/Data_Skill.h"

#include <memory>
#include <utility>

namespace hexmerge {

namespace {

std::unique_ptr<Data_Skill>& Slot() {
    static std::unique_ptr<Data_Skill> s_instance;
    return s_instance;
}

}  // namespace

Data_Skill& Data_Skill::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Data_Skill());
    }
    return *slot;
}

void Data_Skill::ResetInstance() {
    Slot().reset();
}

// Replaces the whole table, so row pointers obtained earlier must not be used afterwards. Of two
// rows with the same id, the later one stays.
void Data_Skill::Init(std::vector<SkillData> skillDataList) {
    std::map<int, SkillData> table;
    for (SkillData& row : skillDataList) {
        const int id = row.m_id;
        table.insert_or_assign(id, std::move(row));
    }
    m_skillDataDic = std::move(table);
}

const SkillData* Data_Skill::GetSkillData(int skillId) const {
    const auto found = m_skillDataDic.find(skillId);
    return found == m_skillDataDic.end() ? nullptr : &found->second;
}

}  // namespace hexmerge
