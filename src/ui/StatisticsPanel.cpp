#include "ui/StatisticsPanel.h"

#include <utility>

#include "board/PieceData.h"
#include "board/SkillTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{960, 1500};
constexpr const char* kGreen = "<color=#00ff00>";
constexpr const char* kEndColor = "</color>";

std::string PieceName(int pieceId) {
    const PieceData* piece = GameState::Instance().GetPieceData(pieceId);
    return piece != nullptr ? piece->m_name : std::string();
}

std::string SkillName(int skillId) {
    const SkillData* skill = SkillTable::Instance().GetSkillData(skillId);
    return skill != nullptr ? skill->m_name : std::string();
}

void AppendCounter(std::string& text, const char* label, int value) {
    text += label;
    text += kGreen;
    text += std::to_string(value);
    text += kEndColor;
}

void AppendEntry(std::string& text, const std::string& name, int count) {
    text += "\n\t";
    text += name;
    AppendCounter(text, "：", count);
}
}  // namespace

StatisticsPanel::StatisticsPanel(engine::Text* content, engine::Button* restart,
                                 engine::Button* close, PanelActions actions, PanelLabels labels)
    : m_contentText(content),
      m_restartButton(restart),
      m_closeButton(close),
      m_actions(std::move(actions)),
      m_labels(std::move(labels)) {}

void StatisticsPanel::OnEnable() {
    if (!m_firstActivation.First()) {
        return;
    }
    panel::WireHideButton(m_restartButton, &gameObject(), &m_actions.m_restart);
    panel::WireHideButton(m_closeButton, &gameObject(), &m_actions.m_close);
    m_labels.Fill();
}

void StatisticsPanel::Show() {
    gameObject().SetActive(true);
    m_contentText->text = StatisticsText();
}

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
    for (const auto& [pieceId, count] : statistics.DrawnPieces()) {
        AppendEntry(text, PieceName(pieceId), count);
    }
    text += "\n\n使用道具";
    for (const auto& [skillId, count] : statistics.SkillUses()) {
        AppendEntry(text, SkillName(skillId), count);
    }
    return text;
}

void StatisticsPanel::RemapReferences(const engine::CloneMap& map) {
    m_contentText = map.Map(m_contentText);
    m_restartButton = map.Map(m_restartButton);
    m_closeButton = map.Map(m_closeButton);
    m_labels.Remap(map);
}

StatisticsPanel* BuildStatisticsPanel(engine::GameObject* parent, PanelActions actions) {
    engine::GameObject* root = panel::CreateRoot(parent, "StatisPanle");
    engine::GameObject* window = panel::AddWindow(root, kWindowSize);
    PanelLabels labels;
    labels.Add(panel::AddText(window, "Title", {0, 660}, {800, 90}, 64, panel::kGold),
               panel_text::kStatisticsTitle);
    engine::Text* content = panel::AddText(window, "Content_txt", {0, 20}, {840, 1160}, 36,
                                           panel::kWhite, engine::Text::Align::Left);
    engine::Button* restart = panel::AddCaptionButton(window, "Restart", {0, -620}, {440, 130},
                                                      panel_text::kRestartButton, labels);
    engine::Button* close = panel::AddCloseButton(window);
    return root->AddComponent<StatisticsPanel>(content, restart, close, std::move(actions),
                                               std::move(labels));
}

}  // namespace hexmerge
