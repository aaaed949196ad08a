// The advert manager over the advertising client: sets it up, requests nothing.
#include "adverts/ClientAdvertService.h"

#include <utility>

#include "adverts/BannerAdvert.h"
#include "adverts/InterstitialAdvert.h"
#include "adverts/RewardedAdvert.h"
#include "engine/ads/AdClient.h"
#include "engine/scene/GameObject.h"

namespace hexmerge {

// The settings arrive by value, so both id sets can be moved out of this private copy without
// touching the caller's.
ClientAdvertService::ClientAdvertService(BannerAdvert* banner, InterstitialAdvert* interstitial,
                                         RewardedAdvert* rewarded, AdvertSettings settings)
    : m_isTest(settings.m_isTest),
      m_bannerAdvert(banner),
      m_interstitialAdvert(interstitial),
      m_rewardedAdvert(rewarded),
      m_testIds(std::move(settings.m_test)),
      m_productionIds(std::move(settings.m_production)) {}

void ClientAdvertService::Init() {
    const AdvertIds& ids = SelectedIds();
    // The client is initialised with the app id first, because the banner's Init then asks that
    // same client to create a view.
    engine::AdClient::Instance().Initialize(ids.m_appId);
    m_bannerAdvert->Init(ids.m_bannerUnitId);
    m_interstitialAdvert->Init(ids.m_interstitialUnitId);
    m_rewardedAdvert->Init(ids.m_rewardedUnitId);
}

void ClientAdvertService::RequestInterstitial(std::function<void()> CompleteCallback) {
    // Calling an empty std::function throws, so it is tested first. Otherwise the completion has
    // already run when this method returns.
    if (CompleteCallback) {
        CompleteCallback();
    }
}

void ClientAdvertService::RequestReward(std::function<void()> CompleteCallback) {
    if (CompleteCallback) {
        CompleteCallback();
    }
}

// Only the component pointers need remapping; the id sets and the test flag are plain values that
// hold no link to the original scene objects.
void ClientAdvertService::RemapReferences(const engine::CloneMap& map) {
    m_bannerAdvert = map.Map(m_bannerAdvert);
    m_interstitialAdvert = map.Map(m_interstitialAdvert);
    m_rewardedAdvert = map.Map(m_rewardedAdvert);
}

}  // namespace hexmerge
