// The banner advert's unit and its view at the bottom of the screen, never shown.
#include "adverts/BannerAdvert.h"

#include "engine/ads/AdClient.h"

namespace hexmerge {

void BannerAdvert::Init(const std::string& unitId) {
    m_unitId = unitId;
    m_bannerView = engine::AdClient::Instance().CreateBannerView(unitId, engine::AdSize::Banner,
                                                                 engine::AdPosition::Bottom);
}

}  // namespace hexmerge
