#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace hexmerge {

class AdvertService;

// The advert switch: selects the manager that would serve adverts and forwards requests to it
// only while open. It is closed for the whole run.
class AdvertSwitch : public engine::ComponentOf<AdvertSwitch> {
public:
    AdvertSwitch(AdvertService* testManager, AdvertService* trueManager)
        : m_testService(testManager), m_clientService(trueManager) {}

    AdvertService* m_testService;
    AdvertService* m_clientService;
    AdvertService* m_selectedService = nullptr;

    bool IsOpen() const { return m_isOpen; }

    // Hides both managers, selects the real one and initialises it.
    void Init();
    void ShowBanner();
    void RequestReward(std::function<void()> CompleteCallback);
    void RequestInterstitial(std::function<void()> CompleteCallback);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool m_isOpen = false;
};

}  // namespace hexmerge
