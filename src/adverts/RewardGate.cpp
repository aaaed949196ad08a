// The reward gate that grants every request at once, and the objects built behind it.
#include "adverts/RewardGate.h"

#include "adverts/AdvertSettings.h"
#include "adverts/AdvertSwitch.h"
#include "adverts/BannerAdvert.h"
#include "adverts/ClientAdvertService.h"
#include "adverts/InterstitialAdvert.h"
#include "adverts/RewardedAdvert.h"
#include "adverts/TestAdvertService.h"
#include "engine/scene/GameObject.h"

namespace hexmerge {

// The switch is dereferenced without a null check here and in IsOpen, so a gate needs a switch
// before either call.
void RewardGate::Init() {
    m_advertSwitch->Init();
}

bool RewardGate::IsOpen() const {
    return m_advertSwitch->IsOpen();
}

// IsOpen is not consulted. Both request kinds end in Grant, so an interstitial request raises
// OnRewardGranted just as a reward request does.
void RewardGate::RequestReward(std::function<void()> CompleteCallback) {
    Grant(CompleteCallback);
}

void RewardGate::RequestInterstitial(std::function<void()> CompleteCallback) {
    Grant(CompleteCallback);
}

void RewardGate::Grant(const std::function<void()>& CompleteCallback) {
    OnRewardGranted.Fire();
    // An empty completion is allowed; the event above has fired either way.
    if (CompleteCallback) {
        CompleteCallback();
    }
}

// A cloned gate starts with the source's switch pointer; the map replaces it with the counterpart
// in the cloned tree.
void RewardGate::RemapReferences(const engine::CloneMap& map) {
    m_advertSwitch = map.Map(m_advertSwitch);
}

RewardGate* BuildRewardGate(engine::GameObject* parent) {
    return BuildRewardGate(parent, AdvertSettings::Load());
}

RewardGate* BuildRewardGate(engine::GameObject* parent, const AdvertSettings& settings) {
    auto* gate = engine::GameObject::Create("LookAdvert", parent);
    auto* master = engine::GameObject::Create("AdvertMaster", gate);

    auto* testObject = engine::GameObject::Create("AdvertManager_Test", master);
    auto* testManager = testObject->AddComponent<TestAdvertService>();

    // The three advert components come first because the client service takes their pointers in
    // its constructor. The same order holds further out: both services before the switch, and the
    // switch before the gate.
    auto* trueObject = engine::GameObject::Create("AdvertManager_True", master);
    auto* banner = trueObject->AddComponent<BannerAdvert>();
    auto* interstitial = trueObject->AddComponent<InterstitialAdvert>();
    auto* rewarded = trueObject->AddComponent<RewardedAdvert>();
    auto* trueManager =
        trueObject->AddComponent<ClientAdvertService>(banner, interstitial, rewarded, settings);

    auto* advertMaster = master->AddComponent<AdvertSwitch>(testManager, trueManager);
    return gate->AddComponent<RewardGate>(advertMaster);
}

}  // namespace hexmerge
