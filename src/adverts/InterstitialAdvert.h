#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace hexmerge {

// The interstitial advert: only its unit, since none is ever requested.
class InterstitialAdvert : public engine::ComponentOf<InterstitialAdvert> {
public:
    std::string m_unitId;

    void Init(const std::string& unitId) { m_unitId = unitId; }
};

}  // namespace hexmerge
