#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Material;
}  // namespace engine

namespace hexmerge {

// Greys a part of the screen out and back by giving every image and text under it the
// saturation filter material, and converts packed 0xRRGGBB integers to colours.
class GreyFilter {
public:
    static constexpr std::string_view kFilterShader = "UI/UIFilter";
    static constexpr const char* kSaturationProperty = "_Saturation";
    static constexpr std::string_view kGrayMaterialPath = "UI/UIBase";

    // `value` 1 is fully grey (saturation 0 in the filter), 0 leaves the colours as they are.
    // Every call makes a material of its own. Without the shader, logs an error and changes
    // nothing.
    static void Gray(engine::GameObject* tf, float value,
                     std::string_view shaderName = kFilterShader);
    // Back to the default material under `tf`.
    static void Clear(engine::GameObject* tf);
    // `tf` first, then its children depth first, inactive ones too. A text loses its outline
    // while it has a material of its own and gets it back with the default one.
    static void SetMaterial(engine::GameObject* tf,
                            const std::shared_ptr<engine::Material>& material);

    static void SetImageColor(engine::Image* image, int rgb, int a);
    static void SetImageColor(engine::Image* image, engine::Color color);
    // Bits above the low 24 of `rgb` are ignored; `a` is taken as it is, out of 255.
    static engine::Color GetColor(int rgb, int a);

    // The "UI/UIBase" material, loaded on first use and kept; loaded again once it is gone.
    static std::shared_ptr<engine::Material> GreyMaterial();
    // Forgets the kept material (between test cases, with the resource cache).
    static void Reset();

private:
    inline static std::shared_ptr<engine::Material> s_greyMaterial;
};

}  // namespace hexmerge
