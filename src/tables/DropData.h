#pragma once

#include <cstdint>
#include <vector>

#include "tables/RandomGroup.h"

namespace hexmerge {

// One drop of the drop table: what collecting a piece that carries it can grant.
class DropData {
public:
    DropData(int dropId, std::vector<RandomGroup> groups);

    std::int32_t m_dropId;
    std::vector<RandomGroup> m_groups;  // table order

    // One roll: every group's winnings, group after group.
    std::vector<const DropItem*> RollItems() const;
};

}  // namespace hexmerge
