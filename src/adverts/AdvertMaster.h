#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace hexmerge {

class IAdvertManager;

// The advert switch: selects the manager that would serve adverts and forwards requests to it
// only while open. It is closed for the whole run.
class AdvertMaster : public engine::ComponentOf<AdvertMaster> {
public:
    AdvertMaster(IAdvertManager* testManager, IAdvertManager* trueManager)
        : m_advertManager_Test(testManager), m_advertManager_True(trueManager) {}

    IAdvertManager* m_advertManager_Test;
    IAdvertManager* m_advertManager_True;
    IAdvertManager* advertManager = nullptr;

    bool m_IsOpen() const { return m_isOpen; }

    // Hides both managers, selects the real one and initialises it.
    void Init();
    void LookBannerAd();
    void LookRewardAd(std::function<void()> CompleteCallback);
    void LookInterstitialAd(std::function<void()> CompleteCallback);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool m_isOpen = false;
};

}  // namespace hexmerge
