// A group of a drop: tried a number of times, each hit granting one item picked by weight.
#include "tables/RandomGroup.h"

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"

namespace hexmerge {

RandomGroup::RandomGroup(float probability, int times, std::vector<DropItem> randomList)
    : m_probability(probability), m_items(std::move(randomList)) {
    SetTryCount(times);
}

void RandomGroup::SetTryCount(int value) {
    m_tryCount = std::max(value, 1);
}

bool RandomGroup::IsHit() const {
    return engine::Random::Instance().Value() < m_probability;
}

std::vector<const DropItem*> RandomGroup::RollItems() const {
    std::vector<const DropItem*> won;
    for (int i = 0; i < m_tryCount; ++i) {
        if (!IsHit()) {
            continue;
        }
        // The table reader refuses groups that could come up empty; a null here would only
        // reach the code that grants the items.
        if (const DropItem* item = PickItem()) {
            won.push_back(item);
        }
    }
    return won;
}

const DropItem* RandomGroup::PickItem() const {
    if (m_items.size() == 1) {
        return &m_items.front();
    }
    int total = 0;
    for (const DropItem& item : m_items) {
        total += item.m_weight;
    }
    const int draw = engine::Random::Instance().Range(0, total);
    int runningSum = 0;
    for (const DropItem& item : m_items) {
        runningSum += item.m_weight;
        if (draw < runningSum) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace hexmerge
