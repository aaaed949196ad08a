/*
 * Shows one line of text with two layers: a kept tip stored in m_content and temporary tips laid
 * over it. Both go through SetTipsContent, which writes the text and restarts the pop-in. A
 * temporary tip starts a timer routine, and when that ends OnTemporaryOver shows the kept tip
 * again, or hides the line if it is empty. At most one timer is tracked, in m_timerHandle, where 0
 * means none.
 */
#include "ui/Tips.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/ScaleChange.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {

void Tips::ShowTips(const std::string& content) {
    CancelTimer();
    gameObject().SetActive(!content.empty());
    m_content = content;
    if (!content.empty()) {
        SetTipsContent(content);
    }
}

// An empty text returns before anything is touched, so a running timer and the current tip go on
// as they were.
void Tips::ShowTemporaryTips(const std::string& content) {
    if (content.empty()) {
        return;
    }
    // The line may be hidden for lack of a kept tip, so it is activated before the text pops in
    // and the routine starts on it.
    gameObject().SetActive(true);
    SetTipsContent(content);
    CancelTimer();
    m_timerHandle = StartRoutine(TemporaryTimer(this));
}

void Tips::SetTipsContent(const std::string& content) {
    m_content_txt->text = content;
    ScaleChange::Stop(m_popInHandle);
    m_popInHandle = ScaleChange::ChangeOne(&m_content_txt->gameObject(), 0, 1);
}

void Tips::RemapReferences(const engine::CloneMap& map) {
    m_content_txt = map.Map(m_content_txt);
}

engine::Routine Tips::TemporaryTimer(Tips* tips) {
    co_await engine::WaitSeconds{kTemporarySeconds};
    tips->OnTemporaryOver();
}

void Tips::CancelTimer() {
    StopRoutine(m_timerHandle);
    m_timerHandle = 0;
}

void Tips::OnTemporaryOver() {
    // The timer is over; nothing is left to cancel.
    m_timerHandle = 0;
    // Passes the kept tip back through the normal path, so an empty one hides the line here too.
    ShowTips(m_content);
}

namespace {
constexpr engine::Vec2 kLineAt{0, 480};
constexpr engine::Vec2 kLineSize{1000, 100};
constexpr engine::Vec2 kTextSize{960, 90};
constexpr int kTipFontSize = 40;
constexpr engine::Color kLineColor{0, 0, 0, 0.45f};
constexpr const char* kLineSprite = "Texture_Game/UI/TipsBar";
}  // namespace

Tips* BuildTips(engine::GameObject* parent) {
    engine::Image* line =
        WidgetFactory::AddImage(parent, "Tips", kLineAt, kLineSize, kLineSprite, kLineColor);
    engine::GameObject* root = &line->gameObject();
    // Hidden before the component is attached, so no empty bar shows until the first tip arrives.
    root->SetActive(false);
    auto* tips = root->AddComponent<Tips>();
    tips->m_content_txt = WidgetFactory::AddText(root, "Content", {0, 0}, kTextSize, kTipFontSize,
                                                 WidgetStyle::kLabelColor);
    tips->m_content_txt->gameObject().AddComponent<engine::Outline>();
    return tips;
}

}  // namespace hexmerge
