#include "tables/DropData.h"

#include <utility>

namespace hexmerge {

DropData::DropData(int dropId, std::vector<RandomGroup> randomGroupList)
    : m_dropId(dropId), m_randomGroupList(std::move(randomGroupList)) {}

std::vector<const DropItemData*> DropData::GetDropItemDataList() const {
    std::vector<const DropItemData*> won;
    for (const RandomGroup& group : m_randomGroupList) {
        const std::vector<const DropItemData*> groupWon = group.GetDropItemDataList();
        won.insert(won.end(), groupWon.begin(), groupWon.end());
    }
    return won;
}

}  // namespace hexmerge
