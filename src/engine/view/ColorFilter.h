#pragma once

#include "engine/core/Math.h"

namespace engine {
class Material;
}

namespace engine::view {

// The saturation filter of the "UI/UIFilter" shader as the window applies it.
class ColorFilter {
public:
    // 1 for the default look. The filter material's "_Saturation" is the saturation taken away:
    // 0 is fully grey, -1 full colour, -0.5 half way (GreyFilter::Gray(tf, v) sets v - 1). The
    // answer is kept within 0..1 (0: grey).
    static float SaturationOf(const Material* material);
    // The colour with its saturation scaled: 1 leaves it, 0 makes it the grey of its brightness.
    static Color Desaturate(Color color, float saturation);
};

}  // namespace engine::view
