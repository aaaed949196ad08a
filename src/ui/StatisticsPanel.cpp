// The text statistics panel: every play counter of the game as rich text.
#include "ui/StatisticsPanel.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "ui/PieceNames.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{960, 1500};
constexpr const char* kGreen = "<color=#00ff00>";
constexpr const char* kEndColor = "</color>";

// Colours the number alone; the label keeps the text's base colour. A label "：" with value 3
// appends "：<color=#00ff00>3</color>". The closing tag must follow each value, or the green would
// run on into the next label.
void AppendCounter(std::string& text, const char* label, int value) {
    text += label;
    text += kGreen;
    text += std::to_string(value);
    text += kEndColor;
}

// Starts with the line break instead of ending with one, so a section heading needs none of its
// own and the last entry leaves no blank line behind.
void AppendEntry(std::string& text, const std::string& name, int count) {
    text += "\n\t";
    text += name;
    AppendCounter(text, "：", count);
}
}  // namespace

StatisticsPanel::StatisticsPanel(engine::Text* content, engine::Button* restart,
                                 engine::Button* close, PanelActions actions)
    : m_contentText(content),
      m_restartButton(restart),
      m_closeButton(close),
      m_actions(std::move(actions)) {}

// Wiring waits for the first activation and is skipped on later ones, so a reopened panel doesn't
// run its button actions twice.
void StatisticsPanel::OnEnable() {
    if (!m_firstActivation.First()) {
        return;
    }
    panel::WireHideButton(m_restartButton, &gameObject(), &m_actions.m_restart);
    panel::WireHideButton(m_closeButton, &gameObject(), &m_actions.m_close);
}

// Rebuilds the whole text on each call. The counters are read once here, so an open panel keeps
// its numbers until Show is called again.
void StatisticsPanel::Show() {
    gameObject().SetActive(true);
    m_contentText->text = StatisticsText();
}

// Touches no widget and needs no panel instance: the score comes from GameState, the rest from
// PlayStatistics.
std::string StatisticsPanel::StatisticsText() {
    const PlayStatistics& statistics = PlayStatistics::Instance();
    std::string text;
    AppendCounter(text, "最终得分：", GameState::Instance().Score());
    text += "\n";
    AppendCounter(text, "观看广告：", statistics.m_rewardViews);
    text += "\n";
    AppendCounter(text, "使用步数：", statistics.m_stepsUsed);
    text += "\n";
    AppendCounter(text, "合成个数：", statistics.m_mergeCount);
    text += "\n\n获得道具";
    // With nothing drawn the loop adds nothing and the heading stands alone. The entries appear in
    // the order DrawnPieces gives them.
    for (const auto& [pieceId, count] : statistics.DrawnPieces()) {
        AppendEntry(text, PieceNames::OfPiece(pieceId), count);
    }
    text += "\n\n使用道具";
    for (const auto& [skillId, count] : statistics.SkillUses()) {
        AppendEntry(text, PieceNames::OfSkill(skillId), count);
    }
    return text;
}

// Swaps the widget pointers for those of the clone. m_actions isn't mapped, so whatever its
// callbacks refer to stays the same.
void StatisticsPanel::RemapReferences(const engine::CloneMap& map) {
    m_contentText = map.Map(m_contentText);
    m_restartButton = map.Map(m_restartButton);
    m_closeButton = map.Map(m_closeButton);
}

StatisticsPanel* BuildStatisticsPanel(engine::GameObject* parent, PanelActions actions) {
    engine::GameObject* root = WidgetFactory::CreateModalPanel("StatisPanle", parent);
    engine::GameObject* frame = WidgetFactory::AddFrame(root, {0, 0}, kWindowSize);
    WidgetFactory::AddLabel(frame, "Title", {0, 660}, {800, 90}, WidgetStyle::kTitleFontSize,
                            panel_text::kStatisticsTitle);
    // Created without text; Show supplies it. The title and the restart caption, by contrast, are
    // set once while building.
    engine::Text* content =
        WidgetFactory::AddText(frame, "Content_txt", {0, 20}, {840, 1160}, 36,
                               WidgetStyle::kInkColor, engine::Text::Align::Left);
    engine::Button* restart =
        WidgetFactory::AddButton(frame, "Restart", {0, -620}, {440, 130},
                                 WidgetStyle::kConfirmColor, panel_text::kRestartButton);
    engine::Button* close = WidgetFactory::AddCloseButton(frame);
    return root->AddComponent<StatisticsPanel>(content, restart, close, std::move(actions));
}

}  // namespace hexmerge
