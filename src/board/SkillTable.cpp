// The process-wide skill table, keyed by skill id.
#include "board/SkillTable.h"

#include <memory>
#include <utility>

namespace hexmerge {

namespace {

std::unique_ptr<SkillTable>& Slot() {
    static std::unique_ptr<SkillTable> s_instance;
    return s_instance;
}

}  // namespace

SkillTable& SkillTable::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // Plain new, because the constructor is private and std::make_unique could not call it.
        slot.reset(new SkillTable());
    }
    return *slot;
}

void SkillTable::ResetInstance() {
    Slot().reset();
}

void SkillTable::Init(std::vector<SkillData> skillDataList) {
    std::map<int, SkillData> table;
    for (SkillData& row : skillDataList) {
        const int id = row.m_id;
        // When two rows share an id, the later one wins.
        table.insert_or_assign(id, std::move(row));
    }
    // The old rows are dropped here, so a pointer from an earlier GetSkillData must not be used
    // after Init or ResetInstance.
    m_skillsById = std::move(table);
}

const SkillData* SkillTable::GetSkillData(int skillId) const {
    const auto found = m_skillsById.find(skillId);
    return found == m_skillsById.end() ? nullptr : &found->second;
}

}  // namespace hexmerge
