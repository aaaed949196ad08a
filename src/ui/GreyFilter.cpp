// Greys a region of the screen out and back, and turns packed RGB integers into colours.
#include "ui/GreyFilter.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace hexmerge {
namespace {
constexpr float kChannelMax = 255.0f;

// The mask keeps one byte, also when the shifted value is negative. For 0xFF8000, shift 16 gives
// 255 / 255 = 1, shift 8 gives 128 / 255, about 0.5, and shift 0 gives 0.
float Channel(int rgb, int shift) {
    return static_cast<float>((rgb >> shift) & 0xFF) / kChannelMax;
}
}  // namespace

void GreyFilter::Gray(engine::GameObject* tf, float value, std::string_view shaderName) {
    const engine::Shader* shader = engine::Resources::FindShader(shaderName);
    if (shader == nullptr) {
        engine::Log::Error("找不到Shader");
        return;
    }
    std::shared_ptr<engine::Material> material = engine::Material::Create(shader);
    // The property runs one below `value`: 1 is sent as 0, 0.5 as -0.5 and 0 as -1.
    material->SetFloat(kSaturationProperty, value - 1);
    SetMaterial(tf, material);
}

void GreyFilter::Clear(engine::GameObject* tf) {
    SetMaterial(tf, nullptr);
}

void GreyFilter::SetMaterial(engine::GameObject* tf,
                             const std::shared_ptr<engine::Material>& material) {
    if (auto* image = tf->GetComponent<engine::Image>()) {
        image->material = material;
    }
    if (auto* text = tf->GetComponent<engine::Text>()) {
        text->material = material;
        if (auto* outline = tf->GetComponent<engine::Outline>()) {
            // A null material means the default one, so the same call that clears the filter
            // brings the outline back.
            outline->SetEnabled(material == nullptr);
        }
    }
    // The whole subtree shares the one material passed in; no copy is made for each widget.
    for (engine::GameObject* child : tf->children()) {
        SetMaterial(child, material);
    }
}

void GreyFilter::SetImageColor(engine::Image* image, int rgb, int a) {
    image->color = GetColor(rgb, a);
}

void GreyFilter::SetImageColor(engine::Image* image, engine::Color color) {
    image->color = color;
}

engine::Color GreyFilter::GetColor(int rgb, int a) {
    return {Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0),
            static_cast<float>(a) / kChannelMax};
}

std::shared_ptr<engine::Material> GreyFilter::GreyMaterial() {
    // If the load yields nothing, the pointer stays empty and the next call tries again.
    if (!s_greyMaterial) {
        s_greyMaterial = engine::Resources::Instance().LoadMaterial(kGrayMaterialPath);
    }
    return s_greyMaterial;
}

void GreyFilter::Reset() {
    // Drops only this class's share; a widget still holding the material keeps it alive.
    s_greyMaterial.reset();
}

}  // namespace hexmerge
