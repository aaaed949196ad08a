#pragma once

#include "adverts/AdvertSettings.h"
#include "adverts/IAdvertManager.h"

namespace hexmerge {

class BannerAdvert;
class InterstitialAdvert;
class RewardedAdvert;

// The manager over the mobile advertising client. Init sets the client up with the selected
// set of ids; no advert is requested, loaded or shown.
class GoogleAdvertManager : public engine::ComponentOf<GoogleAdvertManager, IAdvertManager> {
public:
    GoogleAdvertManager(BannerAdvert* banner, InterstitialAdvert* interstitial,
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
    void LookBannerAd() override {}
    // The client has no advert to play, so a request completes at once.
    void LookInterstitialAd(std::function<void()> CompleteCallback) override;
    void LookRewardAd(std::function<void()> CompleteCallback) override;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace hexmerge
