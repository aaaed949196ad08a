#pragma once

#include <deque>
#include <string>

#include "engine/scene/Component.h"

namespace hexmerge {

// The rewarded advert: its unit and the queue that preloaded adverts would wait in. Nothing is
// ever preloaded, so the queue stays empty.
class RewardedAdvert : public engine::ComponentOf<RewardedAdvert> {
public:
    std::string m_unitId;
    std::deque<int> m_rewardedAdQueue;

    void Init(const std::string& unitId) {
        m_unitId = unitId;
        m_rewardedAdQueue.clear();
    }
};

}  // namespace hexmerge
