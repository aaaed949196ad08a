// Tests of the scene flattened into items: the shown objects, and the hidden ones apart.
#include "engine/view/SceneView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace engine::view {
namespace {

class SceneViewTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::ResetAll(); }

    static GameObject* AddText(const char* name, GameObject* parent) {
        auto* object = GameObject::Create(name, parent);
        object->AddComponent<Text>()->text = name;
        return object;
    }

    static std::vector<std::string> Names(const std::vector<ViewItem>& items) {
        std::vector<std::string> names;
        for (const ViewItem& item : items) {
            names.push_back(item.object->name());
        }
        return names;
    }
};

// A screen with a label and a closed panel, itself holding a title and a closed page.
TEST_F(SceneViewTest, TheHiddenItemsAreTheInactiveObjectsAndWhatIsUnderThem) {
    GameObject* screen = AddText("Screen", nullptr);
    AddText("Label", screen);
    GameObject* panel = AddText("Panel", screen);
    AddText("Title", panel);
    GameObject* page = AddText("Page", panel);
    AddText("Words", page);
    page->SetActive(false);
    panel->SetActive(false);
    AddText("Footer", screen);

    EXPECT_EQ(Names(SceneView::Collect()), (std::vector<std::string>{"Screen", "Label", "Footer"}));
    EXPECT_EQ(Names(SceneView::CollectHidden()),
              (std::vector<std::string>{"Panel", "Title", "Page", "Words"}));

    panel->SetActive(true);
    EXPECT_EQ(Names(SceneView::Collect()),
              (std::vector<std::string>{"Screen", "Label", "Panel", "Title", "Footer"}));
    EXPECT_EQ(Names(SceneView::CollectHidden()), (std::vector<std::string>{"Page", "Words"}));
}

}  // namespace
}  // namespace engine::view
