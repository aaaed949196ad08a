#include "skills/BuffManager.h"

#include <string>

#include "board/Checker.h"
#include "engine/core/Log.h"
#include "skills/Buff_Seed.h"
#include "skills/Buff_Trap.h"

namespace hexmerge {

BuffManager& BuffManager::Instance() {
    static BuffManager s_instance;
    return s_instance;
}

std::shared_ptr<IBuff> BuffManager::CreatBuff(Checker* checker, int buffId) const {
    switch (buffId) {
        case Buff_Seed::kBuffId:
            return std::make_shared<Buff_Seed>(checker);
        case Buff_Trap::kBuffId:
            return std::make_shared<Buff_Trap>(checker);
        default:
            engine::Log::Info("没有实现的buff id=" + std::to_string(buffId));
            return nullptr;
    }
}

void BuffManager::TrigBuff(Checker* checker, BuffTriggerType triggerType) const {
    // A buff's effect can change the cell and so run other triggers of it; the list is
    // re-read at every position, and the running buff is held so it outlives its own removal.
    std::size_t position = 0;
    while (position < checker->m_buffList.size()) {
        const std::shared_ptr<IBuff> buff = checker->m_buffList[position];
        if (buff->m_triggerType != triggerType || buff->OnTrig()) {
            ++position;
            continue;
        }
        // The next buff has moved into this position.
        checker->RemoveBuff(buff);
    }
}

}  // namespace hexmerge
