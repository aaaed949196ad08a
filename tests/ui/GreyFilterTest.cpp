// Tests of greying out: packed colours, the filter material on images and texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/WidgetFixture.h"
#include "ui/GreyFilter.h"

namespace hexmerge {
namespace {

using engine::Color;
using engine::GameObject;

// The tree is three levels deep and holds the cases the filter must reach: an image on the root, a
// text on its child and an image on an inactive grandchild.
class GreyFilterTest : public testing::WidgetFixture {
protected:
    // A panel with an image, a labelled text with an outline, and a hidden nested picture.
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = GameObject::Create("Panel", m_screen);
        panelImage = panel->AddComponent<engine::Image>();
        auto* label = GameObject::Create("Label", panel);
        labelText = label->AddComponent<engine::Text>();
        labelOutline = label->AddComponent<engine::Outline>();
        auto* nested = GameObject::Create("Nested", label);
        nested->SetActive(false);
        nestedImage = nested->AddComponent<engine::Image>();
    }

    // Returns raw addresses, so a comparison with three copies of one pointer proves that the
    // objects share one material and not merely equal ones.
    std::vector<engine::Material*> Materials() const {
        return {panelImage->material.get(), labelText->material.get(), nestedImage->material.get()};
    }

    GameObject* panel = nullptr;
    engine::Image* panelImage = nullptr;
    engine::Text* labelText = nullptr;
    engine::Outline* labelOutline = nullptr;
    engine::Image* nestedImage = nullptr;
};

void ExpectColor(Color actual, Color expected, const std::string& what) {
    constexpr float kTolerance = 1e-6f;
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, kTolerance) << what;
}

TEST_F(GreyFilterTest, PackedColoursTakeTheLowThreeBytesAndAnUnmaskedAlpha) {
    struct Case {
        unsigned rgb;
        int a;
        Color expected;
    };
    // Bytes are divided by 255: 0x33 is 51 and gives 0.2. The top byte of the colour is ignored,
    // so 0x01FF0000 is plain red, and alpha is not clamped, so 510 gives 2.0.
    const Case cases[] = {
        {0x336699, 255, {0.2f, 0.4f, 0.6f, 1.0f}},
        {0xFF336699, 255, {0.2f, 0.4f, 0.6f, 1.0f}},
        {0x01FF0000, 51, {1.0f, 0, 0, 0.2f}},
        {0x0000FF, 510, {0, 0, 1.0f, 2.0f}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // 0xFF336699 does not fit a positive int and turns negative, which checks that the sign
        // bits do not leak into the red byte.
        const int rgb = static_cast<int>(c.rgb);
        const std::string what = "rgb " + std::to_string(c.rgb) + " a " + std::to_string(c.a);
        ExpectColor(GreyFilter::GetColor(rgb, c.a), c.expected, what);
        GreyFilter::SetImageColor(panelImage, rgb, c.a);
        ExpectColor(panelImage->color, c.expected, what + " on an image");
    }
    GreyFilter::SetImageColor(panelImage, Color{0.1f, 0.7f, 0.3f, 0.5f});
    EXPECT_EQ(panelImage->color, (Color{0.1f, 0.7f, 0.3f, 0.5f}));
}

TEST_F(GreyFilterTest, GrayGivesEverythingBelowOneNewFilterMaterial) {
    struct Case {
        float value;
        float saturation;
    };
    // The saturation is the value minus one: 1 gives 0, 0.5 gives -0.5 and 0 gives -1.
    const Case cases[] = {{1.0f, 0.0f}, {0.5f, -0.5f}, {0.0f, -1.0f}};
    engine::Material* previous = nullptr;
    for (const Case& c : cases) {
        GreyFilter::Gray(panel, c.value);
        engine::Material* material = panelImage->material.get();
        ASSERT_NE(material, nullptr);
        EXPECT_NE(material, previous) << "every call makes its own material";
        EXPECT_EQ(material->GetShader()->name, "UI/UIFilter");
        EXPECT_FLOAT_EQ(material->GetFloat("_Saturation"), c.saturation) << "value " << c.value;
        EXPECT_EQ(Materials(), (std::vector<engine::Material*>(3, material)));
        previous = material;
    }
}

TEST_F(GreyFilterTest, GreyedTextLosesItsOutlineUntilCleared) {
    GreyFilter::Gray(panel, 1);
    EXPECT_FALSE(labelOutline->enabled());
    GreyFilter::Clear(panel);
    EXPECT_TRUE(labelOutline->enabled());
    EXPECT_EQ(Materials(), (std::vector<engine::Material*>(3, nullptr)));

    // An outline on an object without text is not the filter's business.
    auto* bare = GameObject::Create("Bare", panel)->AddComponent<engine::Outline>();
    // The new object lies inside the greyed panel, so it is the lack of a text that spares its
    // outline.
    GreyFilter::Gray(panel, 1);
    EXPECT_TRUE(bare->enabled());
}

TEST_F(GreyFilterTest, WithoutTheShaderAnErrorIsLoggedAndNothingChanges) {
    // A first successful call sets a known state, so that a failed call leaving things alone can
    // be told from one that clears them.
    GreyFilter::Gray(panel, 1);
    // Holding a share keeps the old material alive, so its address cannot be reused by another one
    // and the comparison below stays meaningful.
    const std::shared_ptr<engine::Material> before = panelImage->material;
    std::vector<std::string> errors;
    engine::Log::Instance().SetMirrorToStderr(false);
    engine::Log::Instance().OnMessage.Add([&errors](const std::string& text, engine::LogKind kind) {
        // Only errors are collected, so messages of other kinds cannot upset the exact list
        // compared below.
        if (kind == engine::LogKind::Error) {
            errors.push_back(text);
        }
    });

    GreyFilter::Gray(panel, 0.5f, "UI/NoSuchShader");
    EXPECT_EQ(errors, (std::vector<std::string>{"找不到Shader"}));
    EXPECT_EQ(Materials(), (std::vector<engine::Material*>(3, before.get())));
    // Still off from the first call; the failing one must not switch it back on.
    EXPECT_FALSE(labelOutline->enabled());
}

TEST_F(GreyFilterTest, TheBaseMaterialIsLoadedOnceAndKept) {
    const std::shared_ptr<engine::Material> base = GreyFilter::GreyMaterial();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Name(), "UI/UIBase");
    EXPECT_EQ(base->GetShader()->name, "UI/Default");
    engine::Resources::Instance().ClearCache();
    // The cache has been cleared, so the same pointer shows that the filter keeps its own share. A
    // fresh load would have another address, as base is still held here.
    EXPECT_EQ(GreyFilter::GreyMaterial(), base);
}

}  // namespace
}  // namespace hexmerge
