#pragma once

#include <memory>

#include "board/IBuff.h"

namespace hexmerge {

class BoardCell;

// Makes buffs from their ids and runs a cell's buffs when one of their triggers fires.
class BuffFactory : public BuffProvider {
public:
    static BuffFactory& Instance();

    // A new buff of the class bound to `buffId`, attached to nothing yet but bound to
    // `cell`; null, with an information line, for an id without a class.
    std::shared_ptr<IBuff> CreateBuff(BoardCell* cell, int buffId) const override;
    // Runs, in list order, every buff of `cell` that answers `triggerType`, and takes off the
    // cell those that say they are done.
    void TriggerBuffs(BoardCell* cell, BuffTriggerType triggerType) const override;

private:
    BuffFactory() = default;
};

}  // namespace hexmerge
