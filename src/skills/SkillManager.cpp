// Casts a skill by id through the one object made for that id on its first cast.
#include "skills/SkillManager.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "skills/AxeSkill.h"
#include "skills/BombSkill.h"
#include "skills/BowSkill.h"
#include "skills/PickupSkill.h"
#include "skills/RefreshSkill.h"
#include "skills/ScoreBonusSkill.h"
#include "skills/SeedSkill.h"
#include "skills/ShovelSkill.h"
#include "skills/TrapSkill.h"
#include "skills/WatchSkill.h"

namespace hexmerge {
namespace {
// Holds the manager in a pointer rather than as a plain static object, so that ResetInstance can
// destroy it and the next Instance call builds a fresh one.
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

// The cached skill objects go with the manager, and references from an earlier Instance call
// dangle afterwards.
void SkillManager::ResetInstance() {
    Slot().reset();
}

// Skill objects are reused, so what one stores in its fields, such as the cell in PickupSkill,
// stays until a later cast overwrites it.
void SkillManager::CastSkill(BoardCell* cell, int skillId, ISkill::CompleteCallback callback) {
    auto it = m_skillInstances.find(skillId);
    if (it == m_skillInstances.end()) {
        std::unique_ptr<ISkill> skill = CreateSkill(skillId);
        if (!skill) {
            // Nothing is stored for an unknown id: each such cast logs the error again, and the
            // callback is not called.
            return;
        }
        it = m_skillInstances.emplace(skillId, std::move(skill)).first;
    }
    it->second->Cast(cell, std::move(callback));
}

// Callers of CastSkill rely on these numbers: a growing seed casts 1 to collect what stands on its
// cell, so renumbering the pickup means changing kPickupSkillId too.
std::unique_ptr<ISkill> SkillManager::CreateSkill(int skillId) {
    switch (skillId) {
        case 1:
            return std::make_unique<PickupSkill>();
        case 2:
            return std::make_unique<AxeSkill>();
        case 3:
            return std::make_unique<BowSkill>();
        case 4:
            return std::make_unique<ShovelSkill>();
        case 5:
            return std::make_unique<ScoreBonusSkill>();
        case 6:
            return std::make_unique<SeedSkill>();
        case 7:
            return std::make_unique<TrapSkill>();
        case 8:
            return std::make_unique<WatchSkill>();
        case 9:
            return std::make_unique<BombSkill>();
        case 10:
            return std::make_unique<RefreshSkill>();
        default:
            engine::Log::Error("未知的技能 id=" + std::to_string(skillId));
            return nullptr;
    }
}

}  // namespace hexmerge
