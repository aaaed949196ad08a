// The advert switch, closed for the whole run, that would forward requests to a manager.
#include "adverts/AdvertSwitch.h"

#include <utility>

#include "adverts/AdvertService.h"
#include "engine/scene/GameObject.h"

namespace hexmerge {

void AdvertSwitch::Init() {
    // Hidden managers get no per-frame calls; the selected one is only ever initialised.
    m_testService->gameObject().SetActive(false);
    m_clientService->gameObject().SetActive(false);
    m_selectedService = m_clientService;
    m_selectedService->Init();
}

void AdvertSwitch::ShowBanner() {
    if (m_isOpen && m_selectedService != nullptr) {
        m_selectedService->ShowBanner();
    }
}

void AdvertSwitch::RequestReward(std::function<void()> CompleteCallback) {
    if (m_isOpen && m_selectedService != nullptr) {
        m_selectedService->RequestReward(std::move(CompleteCallback));
    }
}

void AdvertSwitch::RequestInterstitial(std::function<void()> CompleteCallback) {
    if (m_isOpen && m_selectedService != nullptr) {
        m_selectedService->RequestInterstitial(std::move(CompleteCallback));
    }
}

void AdvertSwitch::RemapReferences(const engine::CloneMap& map) {
    m_testService = map.Map(m_testService);
    m_clientService = map.Map(m_clientService);
    m_selectedService = map.Map(m_selectedService);
}

}  // namespace hexmerge
