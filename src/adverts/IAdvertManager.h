#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace hexmerge {

// One way of serving adverts, as a scene component. The gate selects one manager at start-up
// and, while it is closed, only ever calls Init on it.
class IAdvertManager : public engine::Component {
public:
    virtual void Init() = 0;
    virtual void OpenAdvert() = 0;
    virtual void CloseAdvert() = 0;
    virtual void LookBannerAd() = 0;
    virtual void LookInterstitialAd(std::function<void()> CompleteCallback) = 0;
    virtual void LookRewardAd(std::function<void()> CompleteCallback) = 0;

protected:
    IAdvertManager() = default;
    IAdvertManager(const IAdvertManager&) = default;
};

}  // namespace hexmerge
