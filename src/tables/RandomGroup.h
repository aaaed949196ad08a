#pragma once

#include <cstdint>
#include <vector>

#include "tables/DropItem.h"

namespace hexmerge {

// A part of a drop that is tried a number of times; every try that hits grants one item of the
// group, picked by weight.
class RandomGroup {
public:
    RandomGroup(float probability, int times, std::vector<DropItem> randomList);

    float m_probability;  // hit chance per try; 0 never hits, above 1 always hits
    std::vector<DropItem> m_items;

    int TryCount() const { return m_tryCount; }
    // Fewer than one try makes no sense for a group, so anything below 1 means one try.
    void SetTryCount(int value);

    // One try.
    bool IsHit() const;
    // The items won by all tries, in try order; the elements point into m_items.
    std::vector<const DropItem*> RollItems() const;
    // One weighted pick; null when the group has nothing to give.
    const DropItem* PickItem() const;

private:
    std::int32_t m_tryCount = 1;
};

}  // namespace hexmerge
