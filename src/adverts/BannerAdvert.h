#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace hexmerge {

// The banner advert: its unit and the banner view made for it at the bottom of the screen. The
// view is created but never loaded or shown.
class BannerAdvert : public engine::ComponentOf<BannerAdvert> {
public:
    static constexpr int kNoView = -1;

    std::string m_unitId;
    int m_bannerView = kNoView;  // index of the view in the advertising client

    void Init(const std::string& unitId);
};

}  // namespace hexmerge
