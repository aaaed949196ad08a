#pragma once

#include "adverts/AdvertService.h"

namespace hexmerge {

// A manager for trying the game without any advertising client: every request counts as a
// watched advert at once. It stays in the scene beside the real manager and is never selected.
class TestAdvertService : public engine::ComponentOf<TestAdvertService, AdvertService> {
public:
    void Init() override {}
    void OpenAdvert() override {}
    void CloseAdvert() override {}
    void ShowBanner() override {}
    void RequestInterstitial(std::function<void()> CompleteCallback) override;
    void RequestReward(std::function<void()> CompleteCallback) override;
};

}  // namespace hexmerge
