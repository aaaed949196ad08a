// Makes cell buffs from their ids and runs a cell's buffs when one of their triggers fires.
#include "skills/BuffFactory.h"

#include <string>

#include "board/BoardCell.h"
#include "engine/core/Log.h"
#include "skills/SeedBuff.h"
#include "skills/TrapBuff.h"

namespace hexmerge {

BuffFactory& BuffFactory::Instance() {
    static BuffFactory s_instance;
    return s_instance;
}

std::shared_ptr<IBuff> BuffFactory::CreateBuff(BoardCell* cell, int buffId) const {
    switch (buffId) {
        case SeedBuff::kBuffId:
            return std::make_shared<SeedBuff>(cell);
        case TrapBuff::kBuffId:
            return std::make_shared<TrapBuff>(cell);
        default:
            engine::Log::Info("没有实现的buff id=" + std::to_string(buffId));
            return nullptr;
    }
}

void BuffFactory::TriggerBuffs(BoardCell* cell, BuffTriggerType triggerType) const {
    // A buff's effect can change the cell and so run other triggers of it; the list is
    // re-read at every position, and the running buff is held so it outlives its own removal.
    std::size_t position = 0;
    while (position < cell->m_buffs.size()) {
        const std::shared_ptr<IBuff> buff = cell->m_buffs[position];
        if (buff->m_triggerType != triggerType || buff->OnTrigger()) {
            ++position;
            continue;
        }
        // The next buff has moved into this position.
        cell->RemoveBuff(buff);
    }
}

}  // namespace hexmerge
