/*
 * Grants reward and interstitial requests on the spot, and builds the object tree that stands
 * behind the gate. Both kinds of request go straight to Grant and bypass AdvertMaster, which
 * serves only for Init and for the answer of IsOpen. Building does not initialise anything, so
 * Init is a separate call to make afterwards.
 */
#include "adverts/LookAdvert.h"

#include "adverts/AdvertMaster.h"
#include "adverts/AdvertSettings.h"
#include "adverts/BannerAdvert.h"
#include "adverts/GoogleAdvertManager.h"
#include "adverts/InterstitialAdvert.h"
#include "adverts/RewardedAdvert.h"
#include "adverts/TestAdvertManager.h"
#include "engine/scene/GameObject.h"

namespace hexmerge {

void LookAdvert::Init() {
    m_advertMaster->Init();
}

bool LookAdvert::IsOpen() const {
    return m_advertMaster->m_IsOpen();
}

void LookAdvert::LookRewardAd(std::function<void()> CompleteCallback) {
    Grant(CompleteCallback);
}

void LookAdvert::LookInterstitialAd(std::function<void()> CompleteCallback) {
    Grant(CompleteCallback);
}

// OnLooked fires even when the callback is empty, so listeners hear of each request that comes
// through here.
void LookAdvert::Grant(const std::function<void()>& CompleteCallback) {
    OnLooked.Fire();
    if (CompleteCallback) {
        CompleteCallback();
    }
}

// OnLooked needs no remapping, since the copy constructor leaves subscriptions behind.
void LookAdvert::RemapReferences(const engine::CloneMap& map) {
    m_advertMaster = map.Map(m_advertMaster);
}

LookAdvert* BuildLookAdvert(engine::GameObject* parent) {
    return BuildLookAdvert(parent, AdvertSettings::Load());
}

// Objects are created parent first, but components leaf first, because the constructors of
// GoogleAdvertManager, AdvertMaster and LookAdvert each take pointers to components that must
// already exist.
LookAdvert* BuildLookAdvert(engine::GameObject* parent, const AdvertSettings& settings) {
    auto* gate = engine::GameObject::Create("LookAdvert", parent);
    auto* master = engine::GameObject::Create("AdvertMaster", gate);

    auto* testObject = engine::GameObject::Create("AdvertManager_Test", master);
    auto* testManager = testObject->AddComponent<TestAdvertManager>();

    auto* trueObject = engine::GameObject::Create("AdvertManager_True", master);
    auto* banner = trueObject->AddComponent<BannerAdvert>();
    auto* interstitial = trueObject->AddComponent<InterstitialAdvert>();
    auto* rewarded = trueObject->AddComponent<RewardedAdvert>();
    auto* trueManager =
        trueObject->AddComponent<GoogleAdvertManager>(banner, interstitial, rewarded, settings);

    auto* advertMaster = master->AddComponent<AdvertMaster>(testManager, trueManager);
    return gate->AddComponent<LookAdvert>(advertMaster);
}

}  // namespace hexmerge
