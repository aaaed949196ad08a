// The saturation filter of the grey shader, as the front ends apply it to colours.
#include "engine/view/ColorFilter.h"

#include <algorithm>

#include "engine/resources/Resources.h"

namespace engine::view {
namespace {
// Reads how much colour a material leaves and applies that to a colour.
constexpr const char* kFilterShader = "UI/UIFilter";
constexpr const char* kSaturation = "_Saturation";
}  // namespace

float ColorFilter::SaturationOf(const Material* material) {
    // The null tests come first, since the later ones follow the pointers.
    if (material == nullptr || material->GetShader() == nullptr ||
        material->GetShader()->name != kFilterShader || !material->HasFloat(kSaturation)) {
        return 1;
    }
    // A value of -0.3 gives 0.3, while -2 gives 1 and 0.4 gives 0.
    return std::clamp(-material->GetFloat(kSaturation), 0.0f, 1.0f);
}

Color ColorFilter::Desaturate(Color color, float saturation) {
    if (saturation >= 1) {
        return color;
    }
    // Pure red at saturation 0.5 has luma 0.299 and becomes about (0.65, 0.15, 0.15).
    const float luma = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    auto mix = [luma, saturation](float channel) { return luma + (channel - luma) * saturation; };
    return {mix(color.r), mix(color.g), mix(color.b), color.a};
}

}  // namespace engine::view
