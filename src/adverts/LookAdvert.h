#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace hexmerge {

class AdvertMaster;
class AdvertSettings;

// The reward gate. It is closed for the whole run: every request is granted at once, inside
// the call, without showing anything, and each granted request raises OnLooked before the
// caller's completion runs.
class LookAdvert : public engine::ComponentOf<LookAdvert> {
public:
    explicit LookAdvert(AdvertMaster* advertMaster) : m_advertMaster(advertMaster) {}
    // Subscriptions belong to the original gate, not to a copy.
    LookAdvert(const LookAdvert& other)
        : engine::ComponentOf<LookAdvert>(other), m_advertMaster(other.m_advertMaster) {}

    AdvertMaster* m_advertMaster;
    engine::Event<> OnLooked;

    void Init();
    bool IsOpen() const;
    void LookRewardAd(std::function<void()> CompleteCallback);
    void LookInterstitialAd(std::function<void()> CompleteCallback);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Grant(const std::function<void()>& CompleteCallback);
};

// Builds the gate under `parent`: the gate's object, its advert switch, and the test and the
// real manager with the banner, interstitial and rewarded components. The real manager takes
// its ids from `settings`; the first overload reads them from "Configer/Advert".
LookAdvert* BuildLookAdvert(engine::GameObject* parent);
LookAdvert* BuildLookAdvert(engine::GameObject* parent, const AdvertSettings& settings);

}  // namespace hexmerge
