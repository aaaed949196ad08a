/*
 * Passes advert requests on to one selected manager while the switch is open. Init makes the
 * selection, so until it has run there is no manager and requests are dropped, just as they are
 * while the switch is closed.
 */
#include "adverts/AdvertMaster.h"

#include <utility>

#include "adverts/IAdvertManager.h"
#include "engine/scene/GameObject.h"

namespace hexmerge {

void AdvertMaster::Init() {
    // Hidden managers get no per-frame calls; the selected one is only ever initialised.
    m_advertManager_Test->gameObject().SetActive(false);
    m_advertManager_True->gameObject().SetActive(false);
    advertManager = m_advertManager_True;
    advertManager->Init();
}

void AdvertMaster::LookBannerAd() {
    if (m_isOpen && advertManager != nullptr) {
        advertManager->LookBannerAd();
    }
}

// A dropped request does not run its callback, so a caller must not wait for it.
void AdvertMaster::LookRewardAd(std::function<void()> CompleteCallback) {
    if (m_isOpen && advertManager != nullptr) {
        advertManager->LookRewardAd(std::move(CompleteCallback));
    }
}

void AdvertMaster::LookInterstitialAd(std::function<void()> CompleteCallback) {
    if (m_isOpen && advertManager != nullptr) {
        advertManager->LookInterstitialAd(std::move(CompleteCallback));
    }
}

// The selection is remapped along with the two managers, so a cloned switch does not keep pointing
// at the original's manager.
void AdvertMaster::RemapReferences(const engine::CloneMap& map) {
    m_advertManager_Test = map.Map(m_advertManager_Test);
    m_advertManager_True = map.Map(m_advertManager_True);
    advertManager = map.Map(advertManager);
}

}  // namespace hexmerge
