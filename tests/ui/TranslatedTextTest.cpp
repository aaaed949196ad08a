// Tests that translated texts are filled once, on first activation, for positive ids only.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/WidgetFixture.h"
#include "ui/TranslatedText.h"

namespace hexmerge {
namespace {

// The test hides a label that already has a text, adds the translating component with an id, and
// reads the text before the first activation, after it and after a second one.
class TranslatedTextTest : public testing::WidgetFixture {};

TEST_F(TranslatedTextTest, FillsOnceOnFirstActivationAndOnlyForPositiveIds) {
    struct Case {
        int id;
        std::string expected;
    };
    // A positive id replaces the text even when the lookup gives nothing, as 9999 does; 0 and -4
    // leave the text alone.
    const Case cases[] = {
        {513, Text(513)}, {9999, ""}, {0, "from the scene"}, {-4, "from the scene"}};
    // Were this text empty, the case of 513 would look the same as that of 9999.
    ASSERT_NE(Text(513), "");
    for (const Case& c : cases) {
        auto* object = engine::GameObject::Create("Label", m_screen);
        // Hidden before the component is added, so that adding it does not already count as the
        // first activation.
        object->SetActive(false);
        auto* text = object->AddComponent<engine::Text>();
        text->text = "from the scene";
        object->AddComponent<TranslatedText>(c.id);
        EXPECT_EQ(text->text, "from the scene") << "not filled while hidden, id " << c.id;

        object->SetActive(true);
        EXPECT_EQ(text->text, c.expected) << "id " << c.id;

        text->text = "changed later";
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_EQ(text->text, "changed later") << "filled once, id " << c.id;
    }
}

}  // namespace
}  // namespace hexmerge
