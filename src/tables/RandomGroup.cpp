#include "tables/RandomGroup.h"

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"

namespace hexmerge {

RandomGroup::RandomGroup(float probabily, int times, std::vector<DropItemData> randomList)
    : m_probabily(probabily), m_randomList(std::move(randomList)) {
    m_times(times);
}

void RandomGroup::m_times(int value) {
    m_tryCount = std::max(value, 1);
}

bool RandomGroup::m_IsHit() const {
    return engine::Random::Instance().Value() < m_probabily;
}

std::vector<const DropItemData*> RandomGroup::GetDropItemDataList() const {
    std::vector<const DropItemData*> won;
    for (int i = 0; i < m_tryCount; ++i) {
        if (!m_IsHit()) {
            continue;
        }
        // The table reader refuses groups that could come up empty; a null here would only
        // reach the code that grants the items.
        if (const DropItemData* item = GetDropItemData()) {
            won.push_back(item);
        }
    }
    return won;
}

const DropItemData* RandomGroup::GetDropItemData() const {
    if (m_randomList.size() == 1) {
        return &m_randomList.front();
    }
    int total = 0;
    for (const DropItemData& item : m_randomList) {
        total += item.m_weight;
    }
    const int draw = engine::Random::Instance().Range(0, total);
    int runningSum = 0;
    for (const DropItemData& item : m_randomList) {
        runningSum += item.m_weight;
        if (draw < runningSum) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace hexmerge
