#pragma once

#include "adverts/AdvertService.h"
#include "adverts/AdvertSettings.h"

namespace hexmerge {

class BannerAdvert;
class InterstitialAdvert;
class RewardedAdvert;

// The manager over the mobile advertising client. Init sets the client up with the selected
// set of ids; no advert is requested, loaded or shown.
class ClientAdvertService : public engine::ComponentOf<ClientAdvertService, AdvertService> {
public:
    ClientAdvertService(BannerAdvert* banner, InterstitialAdvert* interstitial,
                        RewardedAdvert* rewarded, AdvertSettings settings);

    bool m_isTest = true;
    BannerAdvert* m_bannerAdvert;
    InterstitialAdvert* m_interstitialAdvert;
    RewardedAdvert* m_rewardedAdvert;
    AdvertIds m_testIds;
    AdvertIds m_productionIds;

    const AdvertIds& SelectedIds() const { return m_isTest ? m_testIds : m_productionIds; }

    void Init() override;
    void OpenAdvert() override {}
    void CloseAdvert() override {}
    void ShowBanner() override {}
    // The client has no advert to play, so a request completes at once.
    void RequestInterstitial(std::function<void()> CompleteCallback) override;
    void RequestReward(std::function<void()> CompleteCallback) override;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace hexmerge
