#pragma once

#include "skills/ISkill.h"

namespace hexmerge {

class DropItemData;

// Takes a piece that carries a drop off its cell and grants what one roll of the drop yields.
class Skill_Pickup : public ISkill {
public:
    // The cell of the latest cast: where the granted icons start their flight. Nested casts (the
    // bomb, a growing seed) overwrite it before their own flights start.
    Checker* m_checker = nullptr;

    void Cast(Checker* checker, CompleteCallback callback) override;
    void PickupDrop(int dropId);
    void PickupOneDrop(const DropItemData& dropData);
};

}  // namespace hexmerge
