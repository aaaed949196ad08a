// The tip line above the board: a kept tip and temporary tips shown for one second.
#include "ui/TipLine.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "motion/ScaleTween.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {

// The timer goes first, so an earlier temporary tip can't end later and replay the pop-in of the
// text set here.
void TipLine::ShowTips(const std::string& content) {
    CancelTimer();
    gameObject().SetActive(!content.empty());
    // When the call comes from OnTemporaryOver, content is a reference to m_content itself;
    // assigning a std::string to itself leaves it unchanged.
    m_content = content;
    if (!content.empty()) {
        SetTipsContent(content);
    }
}

// Leaves m_content alone, which is how the kept tip comes back. With "A" kept, showing "B" changes
// just the widget, and after the second ShowTips("A") runs.
void TipLine::ShowTemporaryTips(const std::string& content) {
    if (content.empty()) {
        return;
    }
    gameObject().SetActive(true);
    SetTipsContent(content);
    // A new temporary tip gets its full second: one shown at 0 s and another at 0.6 s means the
    // line reverts at 1.6 s, not at 1 s.
    CancelTimer();
    m_timerHandle = StartRoutine(TemporaryTimer(this));
}

void TipLine::SetTipsContent(const std::string& content) {
    m_contentText->text = content;
    // Ends the running pop-in first, so two tweens never set the scale of the same text at once.
    ScaleTween::Stop(m_popInHandle);
    m_popInHandle = ScaleTween::ChangeOne(&m_contentText->gameObject(), 0, 1);
}

void TipLine::RemapReferences(const engine::CloneMap& map) {
    m_contentText = map.Map(m_contentText);
}

engine::Routine TipLine::TemporaryTimer(TipLine* tips) {
    co_await engine::WaitSeconds{kTemporarySeconds};
    tips->OnTemporaryOver();
}

void TipLine::CancelTimer() {
    StopRoutine(m_timerHandle);
    m_timerHandle = 0;
}

// Runs inside the timer routine. Clearing the handle keeps the CancelTimer call in ShowTips from
// stopping the routine that is still executing.
void TipLine::OnTemporaryOver() {
    // The timer is over; nothing is left to cancel.
    m_timerHandle = 0;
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

TipLine* BuildTipLine(engine::GameObject* parent) {
    engine::Image* line =
        WidgetFactory::AddImage(parent, "Tips", kLineAt, kLineSize, kLineSprite, kLineColor);
    engine::GameObject* root = &line->gameObject();
    root->SetActive(false);
    auto* tips = root->AddComponent<TipLine>();
    tips->m_contentText = WidgetFactory::AddText(root, "Content", {0, 0}, kTextSize, kTipFontSize,
                                                 WidgetStyle::kLabelColor);
    tips->m_contentText->gameObject().AddComponent<engine::Outline>();
    return tips;
}

}  // namespace hexmerge
