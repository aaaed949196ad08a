// The advertising client that talks to no service and only records the banners asked for.
#include "engine/ads/AdClient.h"

#include <utility>

namespace engine {

AdClient& AdClient::Instance() {
    static AdClient s_instance;
    return s_instance;
}

void AdClient::Initialize(std::string appId) {
    m_appId = std::move(appId);
    ++m_initializeCount;
}

int AdClient::CreateBannerView(std::string unitId, AdSize size, AdPosition position) {
    m_bannerViews.push_back({std::move(unitId), size, position});
    return static_cast<int>(m_bannerViews.size()) - 1;
}

void AdClient::Reset() {
    m_initializeCount = 0;
    m_appId.clear();
    m_bannerViews.clear();
}

}  // namespace engine
