#pragma once

#include <memory>
#include <string>

#include "engine/core/InstalledService.h"

namespace hexmerge {

class BoardCell;

enum class BuffTriggerType : int {
    AfterFitCheck = 1,  // the cell was taken from the merge-check queue
    SetPiece = 2,       // a piece was set on the cell
};

// An effect attached to a board cell rather than to its piece: it stays when the piece changes
// or leaves, and acts whenever its trigger fires on the cell.
class IBuff {
public:
    IBuff(int id, BoardCell* cell) : m_id(id), m_cell(cell) {}
    virtual ~IBuff() = default;
    IBuff(const IBuff&) = delete;
    IBuff& operator=(const IBuff&) = delete;

    int m_id;
    BuffTriggerType m_triggerType = BuffTriggerType::SetPiece;
    BoardCell* m_cell;       // null once the buff has left its cell
    std::string m_buffIcon;  // shown by the cell while it is empty; empty: the buff has no icon

    // Runs the effect; answers whether the buff stays on its cell.
    virtual bool OnTrigger() = 0;
    void Clear() { m_cell = nullptr; }
};

// Makes buffs from their ids and runs a cell's buffs when a trigger fires. The skills provide
// it and start-up installs it, so a cell can act on its buffs without knowing their classes.
class BuffProvider : public engine::InstalledService<const BuffProvider> {
public:
    virtual ~BuffProvider() = default;
    // A new buff of the class bound to `buffId`, bound to `cell`; null for an id without one.
    virtual std::shared_ptr<IBuff> CreateBuff(BoardCell* cell, int buffId) const = 0;
    // Runs, in list order, every buff of `cell` that answers `triggerType`.
    virtual void TriggerBuffs(BoardCell* cell, BuffTriggerType triggerType) const = 0;
};

}  // namespace hexmerge
