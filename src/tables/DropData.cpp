// One drop of the drop table, and the roll of what collecting it grants.
#include "tables/DropData.h"

#include <utility>

namespace hexmerge {

DropData::DropData(int dropId, std::vector<RandomGroup> groups)
    : m_dropId(dropId), m_groups(std::move(groups)) {}

std::vector<const DropItem*> DropData::RollItems() const {
    std::vector<const DropItem*> won;
    for (const RandomGroup& group : m_groups) {
        const std::vector<const DropItem*> groupWon = group.RollItems();
        won.insert(won.end(), groupWon.begin(), groupWon.end());
    }
    return won;
}

}  // namespace hexmerge
