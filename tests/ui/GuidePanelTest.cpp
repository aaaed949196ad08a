// Tests of the guide: its pages, walking them with next and back, closing and reopening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/WidgetFixture.h"
#include "ui/GuidePanel.h"
#include "ui/MenuPanel.h"

namespace hexmerge {
namespace {

// Builds the guide under the test screen and activates it, the same step by which it is reopened
// later; activation is what puts it on its first page.
class GuidePanelTest : public testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        guide = BuildGuidePanel(m_screen);
        guide->gameObject().SetActive(true);
    }

    // The pages shown, by index.
    std::vector<int> ShownPages() const {
        // Collects indices rather than a count, so a failure tells which pages are shown together.
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(guide->m_pages.size()); ++i) {
            if (guide->m_pages[i]->activeSelf()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    // The saturation filter on the back button, or none.
    const engine::Material* BackFilter() const {
        return guide->m_previousButton->gameObject().GetComponent<engine::Image>()->material.get();
    }
    // Checks the page, the buttons and the grey of the back button.
    void ExpectPage(int index) const {
        const int last = static_cast<int>(guide->m_pages.size()) - 1;
        EXPECT_EQ(guide->m_index, index);
        // The expected list has exactly one index, so a page left visible behind the current one
        // fails too.
        EXPECT_EQ(ShownPages(), std::vector<int>{index});
        EXPECT_EQ(Shown(guide->m_nextButton), index != last) << "page " << index;
        EXPECT_EQ(Shown(guide->m_okButton), index == last) << "page " << index;
        EXPECT_TRUE(Shown(guide->m_previousButton)) << "back stays visible on page " << index;
        if (index == 0) {
            // An ASSERT in a helper leaves only the helper, which is enough to keep a null filter
            // from being dereferenced below.
            ASSERT_NE(BackFilter(), nullptr);
            EXPECT_EQ(BackFilter()->GetShader()->name, "UI/UIFilter");
            // Saturation 0 is what a grey value of 1 gives, because GreyFilter sets the value
            // minus one.
            EXPECT_FLOAT_EQ(BackFilter()->GetFloat("_Saturation"), 0.0f);
        } else {
            EXPECT_EQ(BackFilter(), nullptr) << "page " << index;
        }
    }
    int LastIndex() const { return static_cast<int>(guide->m_pages.size()) - 1; }

    GuidePanel* guide = nullptr;
};

TEST_F(GuidePanelTest, HasAtLeastThreePagesEachWithAPictureAndAText) {
    ASSERT_GE(guide->m_pages.size(), 3u);
    for (std::size_t i = 0; i < guide->m_pages.size(); ++i) {
        engine::GameObject* page = guide->m_pages[i];
        engine::GameObject* picture = page->FindChild("Picture");
        ASSERT_NE(picture, nullptr);
        // Names count from 1 and indices from 0, so m_pages[0] is Page1.
        EXPECT_EQ(page->name(), "Page" + std::to_string(i + 1));
        ASSERT_NE(page->FindChild("Text"), nullptr);
        EXPECT_NE(page->FindChild("Text")->GetComponent<engine::Text>(), nullptr);
    }
    ExpectPage(0);
}

TEST_F(GuidePanelTest, NextAndBackWalkThePagesAndStopAtBothEnds) {
    // On the first page the back button is grey but still takes the tap, hence true; the page just
    // does not change.
    EXPECT_TRUE(Tap(guide->m_previousButton));
    ExpectPage(0);
    // With three pages this visits 1 and 2, and the way back visits 1 and 0.
    for (int index = 1; index <= LastIndex(); ++index) {
        EXPECT_TRUE(Tap(guide->m_nextButton));
        ExpectPage(index);
    }
    // Here the button is hidden, so the tap itself is refused, unlike back at the other end.
    EXPECT_FALSE(Tap(guide->m_nextButton)) << "next is gone on the last page";
    ExpectPage(LastIndex());
    for (int index = LastIndex() - 1; index >= 0; --index) {
        EXPECT_TRUE(Tap(guide->m_previousButton));
        ExpectPage(index);
    }
    EXPECT_TRUE(Tap(guide->m_previousButton));
    ExpectPage(0);
}

TEST_F(GuidePanelTest, CloseOnTheLastPageHidesAndReopeningStartsOver) {
    EXPECT_FALSE(Tap(guide->m_okButton)) << "close is shown only on the last page";
    while (guide->m_index < LastIndex()) {
        Tap(guide->m_nextButton);
    }
    EXPECT_TRUE(Tap(guide->m_okButton));
    EXPECT_FALSE(guide->gameObject().activeSelf());

    // The guide was closed on its last page, so showing page 0 proves that activation resets the
    // index.
    guide->gameObject().SetActive(true);
    ExpectPage(0);
}

TEST_F(GuidePanelTest, TheMenuReopensTheGuideAtItsFirstPage) {
    MenuActions actions;
    actions.showGuidePanel = [this] { guide->gameObject().SetActive(true); };
    MenuPanel* menu = BuildMenuPanel(m_screen, actions);
    // Moves off the first page before closing; otherwise the final check would pass without any
    // reset.
    Tap(guide->m_nextButton);
    guide->gameObject().SetActive(false);

    menu->gameObject().SetActive(true);
    // One tap does two things: the menu hides itself and runs the action given to it, which
    // activates the guide.
    EXPECT_TRUE(Tap(menu->m_guideButton));
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_TRUE(guide->gameObject().activeSelf());
    ExpectPage(0);
}

TEST_F(GuidePanelTest, PagePicturesComeFromTheGuideFolder) {
    for (std::size_t i = 0; i < guide->m_pages.size(); ++i) {
        const engine::Sprite* sprite =
            guide->m_pages[i]->FindChild("Picture")->GetComponent<engine::Image>()->sprite;
        ASSERT_NE(sprite, nullptr) << "page " << i + 1;
        EXPECT_EQ(sprite->path, "Texture_Game/Guide/Page" + std::to_string(i + 1));
    }
}

}  // namespace
}  // namespace hexmerge
