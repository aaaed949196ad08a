#pragma once

#include <memory>

#include "skills/IBuff.h"

namespace hexmerge {

class Checker;

// Makes buffs from their ids and runs a cell's buffs when one of their triggers fires.
class BuffManager {
public:
    static BuffManager& Instance();

    // A new buff of the class bound to `buffId`, attached to nothing yet but bound to
    // `checker`; null, with an information line, for an id without a class.
    std::shared_ptr<IBuff> CreatBuff(Checker* checker, int buffId) const;
    // Runs, in list order, every buff of `checker` that answers `triggerType`, and takes off the
    // cell those that say they are done.
    void TrigBuff(Checker* checker, BuffTriggerType triggerType) const;

private:
    BuffManager() = default;
};

}  // namespace hexmerge
