#include "skills/SkillManager.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "skills/Skill_AddCheckerScore.h"
#include "skills/Skill_Axe.h"
#include "skills/Skill_Bomb.h"
#include "skills/Skill_Bow.h"
#include "skills/Skill_Pickup.h"
#include "skills/Skill_Refresh.h"
#include "skills/Skill_Seed.h"
#include "skills/Skill_Shovel.h"
#include "skills/Skill_Trap.h"
#include "skills/Skill_Watch.h"

namespace hexmerge {
namespace {
std::unique_ptr<SkillManager>& Slot() {
    static std::unique_ptr<SkillManager> instance;
    return instance;
}
}  // namespace

SkillManager& SkillManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new SkillManager());
    }
    return *slot;
}

void SkillManager::ResetInstance() {
    Slot().reset();
}

void SkillManager::CastSkill(Checker* checker, int skillId, ISkill::CompleteCallback callback) {
    auto it = m_skillDic.find(skillId);
    if (it == m_skillDic.end()) {
        std::unique_ptr<ISkill> skill = CreatSkill(skillId);
        if (!skill) {
            return;
        }
        it = m_skillDic.emplace(skillId, std::move(skill)).first;
    }
    it->second->Cast(checker, std::move(callback));
}

std::unique_ptr<ISkill> SkillManager::CreatSkill(int skillId) {
    switch (skillId) {
        case 1:
            return std::make_unique<Skill_Pickup>();
        case 2:
            return std::make_unique<Skill_Axe>();
        case 3:
            return std::make_unique<Skill_Bow>();
        case 4:
            return std::make_unique<Skill_Shovel>();
        case 5:
            return std::make_unique<Skill_AddCheckerScore>();
        case 6:
            return std::make_unique<Skill_Seed>();
        case 7:
            return std::make_unique<Skill_Trap>();
        case 8:
            return std::make_unique<Skill_Watch>();
        case 9:
            return std::make_unique<Skill_Bomb>();
        case 10:
            return std::make_unique<Skill_Refresh>();
        default:
            engine::Log::Error("未知的技能 id=" + std::to_string(skillId));
            return nullptr;
    }
}

}  // namespace hexmerge
