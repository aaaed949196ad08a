#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

class DropItem;

// Takes a piece that carries a drop off its cell and grants what one roll of the drop yields.
class PickupSkill : public ISkill {
public:
    // The cell of the latest cast: where the granted icons start their flight. Nested casts (the
    // bomb, a growing seed) overwrite it before their own flights start.
    BoardCell* m_cell = nullptr;

    void Cast(BoardCell* cell, CompleteCallback callback) override;
    void PickupDrop(int dropId);
    void PickupOneDrop(const DropItem& dropData);
};

}  // namespace hexmerge
