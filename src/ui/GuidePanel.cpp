// The guide: its pages, shown one at a time with next, back and close.
#include "ui/GuidePanel.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/GreyFilter.h"
#include "ui/TranslatedText.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr float kFullGray = 1;
}

void GuidePanel::RemapReferences(const engine::CloneMap& map) {
    // The loop takes each page by reference, so the mapped pointer is written back into the list.
    for (engine::GameObject*& page : m_pages) {
        page = map.Map(page);
    }
    m_nextButton = map.Map(m_nextButton);
    m_previousButton = map.Map(m_previousButton);
    m_okButton = map.Map(m_okButton);
}

// The three buttons must be set by the time this runs. BuildGuidePanel sets them after adding the
// component, which works because the panel is still hidden then.
void GuidePanel::Awake() {
    m_nextButton->onClick.Add([this] { OnNext(); });
    m_previousButton->onClick.Add([this] { OnLast(); });
    m_okButton->onClick.Add([this] { Close(); });
}

void GuidePanel::Close() {
    gameObject().SetActive(false);
}

// Puts pages and buttons back to the first page's state, since Close leaves them as they were on
// whatever page was open.
void GuidePanel::OnEnable() {
    m_index = 0;
    for (int i = 0; i <= LastIndex(); ++i) {
        m_pages[i]->SetActive(i == 0);
    }
    m_nextButton->gameObject().SetActive(true);
    m_okButton->gameObject().SetActive(false);
    GreyFilter::Gray(&m_previousButton->gameObject(), kFullGray);
}

// With four pages the index runs from 0 to 3. Going from 2 to 3 reaches LastIndex, so next gives
// way to close; earlier steps leave next visible. The old page is hidden before the index moves,
// because the index is what finds it.
void GuidePanel::OnNext() {
    if (m_index >= LastIndex()) {
        return;
    }
    m_pages[m_index]->SetActive(false);
    ++m_index;
    m_pages[m_index]->SetActive(true);
    const bool onLastPage = m_index == LastIndex();
    m_nextButton->gameObject().SetActive(!onLastPage);
    m_okButton->gameObject().SetActive(onLastPage);
    // Any step forward leaves a page to go back to, so back loses its grey; clearing it again on
    // later pages changes nothing.
    GreyFilter::Clear(&m_previousButton->gameObject());
}

// Goes back one page, not to the last one. The greyed back button can still be tapped on the first
// page, and the check on the index absorbs that tap.
void GuidePanel::OnLast() {
    if (m_index <= 0) {
        return;
    }
    m_pages[m_index]->SetActive(false);
    --m_index;
    m_pages[m_index]->SetActive(true);
    // Stepping back from any page leaves at least one page ahead, so next always returns and close
    // goes.
    m_nextButton->gameObject().SetActive(true);
    m_okButton->gameObject().SetActive(false);
    if (m_index == 0) {
        GreyFilter::Gray(&m_previousButton->gameObject(), kFullGray);
    }
}

namespace {
constexpr engine::Vec2 kFrameAt{0, 40};
constexpr engine::Vec2 kFrameSize{940, 1440};
constexpr engine::Vec2 kTitleAt{0, 630};
constexpr engine::Vec2 kTitleSize{860, 90};
constexpr engine::Vec2 kPageAt{0, 40};
constexpr engine::Vec2 kPageSize{860, 1100};
constexpr engine::Vec2 kPictureAt{0, 150};
constexpr engine::Vec2 kPictureSize{800, 800};
constexpr engine::Vec2 kPageTextAt{0, -390};
constexpr engine::Vec2 kPageTextSize{800, 260};
constexpr engine::Vec2 kButtonSize{300, 120};
constexpr float kButtonRow = -620;
constexpr float kButtonOffset = 250;
constexpr const char* kPicturePrefix = "Texture_Game/Guide/Page";

engine::GameObject* BuildPage(engine::GameObject* frame, int number) {
    const std::string name = "Page" + std::to_string(number);
    auto* page = engine::GameObject::Create(name, frame);
    page->SetAnchoredPosition(kPageAt);
    page->SetSize(kPageSize);
    WidgetFactory::AddImage(page, "Picture", kPictureAt, kPictureSize,
                            (kPicturePrefix + std::to_string(number)).c_str(), {1, 1, 1, 1});
    engine::Text* text = WidgetFactory::AddText(page, "Text", kPageTextAt, kPageTextSize,
                                                WidgetStyle::kBodyFontSize, WidgetStyle::kInkColor);
    // Pages count from 1, so pages 1 to 4 take the ids 521 to 524. The next id, 525, is already
    // kNext: a fifth page needs the ids after it moved as well as a larger kPageCount.
    text->gameObject().AddComponent<TranslatedText>(GuideTexts::kFirstPage + number - 1);
    return page;
}
}  // namespace

GuidePanel* BuildGuidePanel(engine::GameObject* parent) {
    engine::GameObject* root = WidgetFactory::CreateModalPanel("GuidePanle", parent);
    engine::GameObject* frame = WidgetFactory::AddFrame(root, kFrameAt, kFrameSize);
    WidgetFactory::AddLabel(frame, "Title", kTitleAt, kTitleSize, WidgetStyle::kTitleFontSize,
                            GuideTexts::kTitle);

    auto* guide = root->AddComponent<GuidePanel>();
    // The order of adding is the order of showing; page number 1 lands at index 0 of m_pages.
    for (int number = 1; number <= GuideTexts::kPageCount; ++number) {
        guide->m_pages.push_back(BuildPage(frame, number));
    }
    guide->m_previousButton =
        WidgetFactory::AddButton(frame, "Last_btn", {-kButtonOffset, kButtonRow}, kButtonSize,
                                 WidgetStyle::kNeutralColor, GuideTexts::kBack);
    guide->m_nextButton =
        WidgetFactory::AddButton(frame, "Next_btn", {kButtonOffset, kButtonRow}, kButtonSize,
                                 WidgetStyle::kNeutralColor, GuideTexts::kNext);
    // Close takes the place of next, which the last page hides.
    guide->m_okButton =
        WidgetFactory::AddButton(frame, "Ok_btn", {kButtonOffset, kButtonRow}, kButtonSize,
                                 WidgetStyle::kConfirmColor, GuideTexts::kClose);
    return guide;
}

}  // namespace hexmerge
