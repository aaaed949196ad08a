#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace hexmerge {

class AdvertSwitch;
class AdvertSettings;

// The reward gate. It is closed for the whole run: every request is granted at once, inside
// the call, without showing anything, and each granted request raises OnRewardGranted before the
// caller's completion runs.
class RewardGate : public engine::ComponentOf<RewardGate> {
public:
    explicit RewardGate(AdvertSwitch* advertMaster) : m_advertSwitch(advertMaster) {}
    // Subscriptions belong to the original gate, not to a copy.
    RewardGate(const RewardGate& other)
        : engine::ComponentOf<RewardGate>(other), m_advertSwitch(other.m_advertSwitch) {}

    AdvertSwitch* m_advertSwitch;
    engine::Event<> OnRewardGranted;

    void Init();
    bool IsOpen() const;
    void RequestReward(std::function<void()> CompleteCallback);
    void RequestInterstitial(std::function<void()> CompleteCallback);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Grant(const std::function<void()>& CompleteCallback);
};

// Builds the gate under `parent`: the gate's object, its advert switch, and the test and the
// real manager with the banner, interstitial and rewarded components. The real manager takes
// its ids from `settings`; the first overload reads them from "Configer/Advert".
RewardGate* BuildRewardGate(engine::GameObject* parent);
RewardGate* BuildRewardGate(engine::GameObject* parent, const AdvertSettings& settings);

}  // namespace hexmerge
