// Tests of the saturation filter: reading its material and greying colours.
#include "engine/view/ColorFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/resources/Resources.h"

namespace engine::view {
namespace {

// Each case describes a material, or none, and the saturation read from it, where 1 is full colour
// and 0 is grey. The parameterised test builds that material from a named shader, while the plain
// test below applies saturations directly to colours.
struct SaturationCase {
    const char* name;
    const char* shader;  // null: no material
    std::optional<float> property;
    float expected;
};

class ColorFilterSaturationTest : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(ColorFilterSaturationTest, ReadsTheFilterMaterial) {
    const SaturationCase& c = GetParam();
    std::shared_ptr<Material> material;
    if (c.shader != nullptr) {
        const Shader* shader = Resources::FindShader(c.shader);
        ASSERT_NE(shader, nullptr) << c.shader;
        material = Material::Create(shader);
        // Without a value the property is never set on the material, which is a case of its own
        // and must read as full colour.
        if (c.property) {
            material->SetFloat("_Saturation", *c.property);
        }
    }
    EXPECT_FLOAT_EQ(ColorFilter::SaturationOf(material.get()), c.expected);
}

// The property runs against the result: -1 gives 1, -0.5 gives 0.5 and 0 gives 0. Values outside
// that range are clamped, so 0.5 gives 0 and not -0.5. With the default shader the property is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorFilterSaturationTest,
    ::testing::Values(SaturationCase{"NoMaterial", nullptr, std::nullopt, 1},
                      SaturationCase{"DefaultShader", "UI/Default", 0.0f, 1},
                      SaturationCase{"FilterWithoutTheProperty", "UI/UIFilter", std::nullopt, 1},
                      SaturationCase{"FullyGrey", "UI/UIFilter", 0.0f, 0},
                      SaturationCase{"HalfGrey", "UI/UIFilter", -0.5f, 0.5f},
                      SaturationCase{"FullColour", "UI/UIFilter", -1.0f, 1},
                      SaturationCase{"BeyondGreyIsGrey", "UI/UIFilter", 0.5f, 0},
                      SaturationCase{"BeyondFullColourIsFullColour", "UI/UIFilter", -2.0f, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ColorFilterTest, GreyKeepsBrightnessAndAlphaAndHalfWayMixes) {
    const Color red{1, 0, 0, 0.5f};
    const Color grey = ColorFilter::Desaturate(red, 0);
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
    // Grey is the weighted brightness of the colour; red counts for 0.299, so pure red becomes
    // 0.299 in all three channels.
    EXPECT_NEAR(grey.r, 0.299f, 1e-5);
    EXPECT_FLOAT_EQ(grey.a, 0.5f);
    const Color half = ColorFilter::Desaturate(red, 0.5f);
    // Half way, each channel is the mean of colour and grey: red (1 + 0.299) / 2 = 0.6495, green
    // (0 + 0.299) / 2 = 0.1495.
    EXPECT_NEAR(half.r, (1 + 0.299f) / 2, 1e-5);
    EXPECT_NEAR(half.g, 0.299f / 2, 1e-5);
    EXPECT_EQ(ColorFilter::Desaturate(red, 1), red);
    // White has nothing to lose.
    EXPECT_NEAR(ColorFilter::Desaturate({1, 1, 1, 1}, 0).r, 1, 1e-5);
}

}  // namespace
}  // namespace engine::view
