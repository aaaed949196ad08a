#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace hexmerge {

// One way of serving adverts, as a scene component. The gate selects one manager at start-up
// and, while it is closed, only ever calls Init on it.
class AdvertService : public engine::Component {
public:
    virtual void Init() = 0;
    virtual void OpenAdvert() = 0;
    virtual void CloseAdvert() = 0;
    virtual void ShowBanner() = 0;
    virtual void RequestInterstitial(std::function<void()> CompleteCallback) = 0;
    virtual void RequestReward(std::function<void()> CompleteCallback) = 0;

protected:
    AdvertService() = default;
    AdvertService(const AdvertService&) = default;
};

}  // namespace hexmerge
