#pragma once

#include <functional>

namespace hexmerge {

class BoardCell;

// An item's effect on one board cell. The callback, when there is one, is called exactly once
// with whether the cell was a valid target; on false nothing at all has changed.
class ISkill {
public:
    using CompleteCallback = std::function<void(bool)>;

    virtual ~ISkill() = default;
    virtual void Cast(BoardCell* cell, CompleteCallback callback) = 0;

protected:
    // Passes the result on; every skill may be cast without a callback.
    static void Report(const CompleteCallback& callback, bool success) {
        if (callback) {
            callback(success);
        }
    }
};

}  // namespace hexmerge
