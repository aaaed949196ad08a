// Checks that the key of a text's look tells apart every look that draws differently.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/view/ItemDrawing.h"

namespace engine::view {
namespace {

// Gives the look that the key tests start from. The parameterised test changes one field of it at
// a time and expects another key, while the last test varies one colour channel to find where two
// looks begin to share a key. The fields rich and align keep their defaults here, so the cases for
// them rely on those defaults being other than false and Left.
TextLook PlainLook() {
    TextLook look;
    look.text = "Score 120";
    look.color = {0.25f, 0.5f, 0.75f, 1};
    look.outlineColor = {0.1f, 0.2f, 0.3f, 0.4f};
    look.pixelSize = 22;
    look.wrapWidth = 300;
    look.outline = true;
    look.outlinePixels = 2;
    look.saturation = 0.8f;
    return look;
}

// One named edit of a look; the name also becomes the name of the test case.
struct Change {
    const char* name;
    std::function<void(TextLook&)> apply;
};

class TextKeyChangeTest : public ::testing::TestWithParam<Change> {};

TEST_P(TextKeyChangeTest, AnyChangeOfTheLookChangesTheKey) {
    // Each case starts from a new plain look and makes a single edit, so a field missing from the
    // key fails under its own name.
    TextLook changed = PlainLook();
    GetParam().apply(changed);
    EXPECT_NE(ItemDrawing::KeyOf(changed), ItemDrawing::KeyOf(PlainLook()));
    EXPECT_EQ(ItemDrawing::KeyOf(changed), ItemDrawing::KeyOf(changed)) << "the same look again";
}

// A field added to TextLook that alters the drawing needs a case here, as nothing else in this
// test would notice its absence from the key. The colour edits are far larger than a thousandth,
// below which two colours may share a key.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextKeyChangeTest,
    ::testing::Values(Change{"Text", [](TextLook& l) { l.text = "Score 121"; }},
                      Change{"TextLonger", [](TextLook& l) { l.text += " "; }},
                      Change{"Rich", [](TextLook& l) { l.rich = false; }},
                      Change{"Red", [](TextLook& l) { l.color.r = 0.3f; }},
                      Change{"Green", [](TextLook& l) { l.color.g = 0.3f; }},
                      Change{"Blue", [](TextLook& l) { l.color.b = 0.3f; }},
                      Change{"Alpha", [](TextLook& l) { l.color.a = 0.5f; }},
                      Change{"PixelSize", [](TextLook& l) { l.pixelSize = 23; }},
                      Change{"WrapWidth", [](TextLook& l) { l.wrapWidth = 0; }},
                      Change{"Align", [](TextLook& l) { l.align = Text::Align::Left; }},
                      Change{"Outline", [](TextLook& l) { l.outline = false; }},
                      Change{"OutlineRed", [](TextLook& l) { l.outlineColor.r = 0.9f; }},
                      Change{"OutlineGreen", [](TextLook& l) { l.outlineColor.g = 0.9f; }},
                      Change{"OutlineBlue", [](TextLook& l) { l.outlineColor.b = 0.9f; }},
                      Change{"OutlineAlpha", [](TextLook& l) { l.outlineColor.a = 0.9f; }},
                      Change{"OutlinePixels", [](TextLook& l) { l.outlinePixels = 3; }},
                      Change{"Saturation", [](TextLook& l) { l.saturation = 0; }}),
    [](const auto& test) { return std::string(test.param.name); });

// The reference for the rounding of the key. A float converts to double exactly, so the printed
// digits depend on the float's own value.
std::string ThreeDecimals(float value) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.3f", static_cast<double>(value));
    return printed;
}

// Looks too close to tell apart share a key: two colours share one exactly when they print
// alike with three decimals, halves included.
TEST(TextKeyTest, ColoursShareAKeyWhenTheyAgreeToTheThousandth) {
    // The pairs sit on both sides of a rounding step: 0.9996 prints as 1.000 and shares the key of
    // 1, while 0.9994 prints as 0.999 and does not. 0.0625 and 0.1875 are exact in binary and lie
    // precisely half way between two thousandths, so they test how ties are rounded.
    const std::vector<std::pair<float, float>> pairs{
        {0.5f, 0.5001f},   {0.5f, 0.5006f},   {0.0625f, 0.0624f}, {0.0625f, 0.0626f},
        {0.1875f, 0.188f}, {0.1875f, 0.187f}, {0.0f, 0.0004f},    {0.0f, 0.0005f},
        {1.0f, 0.9996f},   {1.0f, 0.9994f},   {0.3f, 0.3f},       {0.7f, 0.70049f}};
    for (const auto& [a, b] : pairs) {
        TextLook first = PlainLook();
        TextLook second = PlainLook();
        first.color.g = a;
        second.color.g = b;
        // Comparing the two answers checks both directions: colours that print alike must share a
        // key, and colours that print differently must not.
        EXPECT_EQ(ItemDrawing::KeyOf(first) == ItemDrawing::KeyOf(second),
                  ThreeDecimals(a) == ThreeDecimals(b))
            << a << " and " << b;
    }
}

}  // namespace
}  // namespace engine::view
