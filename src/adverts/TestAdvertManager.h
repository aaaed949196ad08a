#pragma once

#include "adverts/IAdvertManager.h"

namespace hexmerge {

// A manager for trying the game without any advertising client: every request counts as a
// watched advert at once. It stays in the scene beside the real manager and is never selected.
class TestAdvertManager : public engine::ComponentOf<TestAdvertManager, IAdvertManager> {
public:
    void Init() override {}
    void OpenAdvert() override {}
    void CloseAdvert() override {}
    void LookBannerAd() override {}
    void LookInterstitialAd(std::function<void()> CompleteCallback) override;
    void LookRewardAd(std::function<void()> CompleteCallback) override;
};

}  // namespace hexmerge
