/*
 * Puts the game's statistics into one rich-text string and shows it in a single text widget.
 * BuildStatisPanle creates the widgets and hands their pointers to the component, whose first
 * OnEnable wires the buttons and fills the fixed labels. The figures are written by Show alone, so
 * callers should open the panel through it; merely activating the object leaves the previous text
 * in place.
 */
#include "ui/StatisPanle.h"

#include <utility>

#include "board/Data_Skill.h"
#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/Data.h"
#include "state/Data_Statis.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{960, 1500};
constexpr const char* kGreen = "<color=#00ff00>";
constexpr const char* kEndColor = "</color>";

std::string PieceName(int pieceId) {
    const PieceData* piece = Data::Instance().GetPieceData(pieceId);
    // An unknown id gives an empty name, so its entry still appears with its count.
    return piece != nullptr ? piece->m_name : std::string();
}

std::string SkillName(int skillId) {
    const SkillData* skill = Data_Skill::Instance().GetSkillData(skillId);
    return skill != nullptr ? skill->m_name : std::string();
}

// The colour tags enclose only the number; the label keeps the widget's own colour.
void AppendCounter(std::string& text, const char* label, int value) {
    text += label;
    text += kGreen;
    text += std::to_string(value);
    text += kEndColor;
}

void AppendEntry(std::string& text, const std::string& name, int count) {
    // The line break leads the entry instead of ending it, so entries follow their heading
    // directly and an empty dictionary leaves just the heading.
    text += "\n\t";
    text += name;
    AppendCounter(text, "：", count);
}
}  // namespace

StatisPanle::StatisPanle(engine::Text* content, engine::Button* restart, engine::Button* close,
                         PanelActions actions, PanelLabels labels)
    : m_content_txt(content),
      m_restart_btn(restart),
      m_close_btn(close),
      m_actions(std::move(actions)),
      m_labels(std::move(labels)) {}

void StatisPanle::OnEnable() {
    // Everything below is one-time setup; repeating it would add a second handler to each button.
    if (!m_firstActivation.First()) {
        return;
    }
    panel::WireHideButton(m_restart_btn, &gameObject(), &m_actions.m_restart);
    panel::WireHideButton(m_close_btn, &gameObject(), &m_actions.m_close);
    m_labels.Fill();
}

void StatisPanle::Show() {
    gameObject().SetActive(true);
    // The text is composed anew on every call, even when the panel is already visible.
    m_content_txt->text = StatisContent();
}

std::string StatisPanle::StatisContent() {
    const Data_Statis& statis = Data_Statis::Instance();
    std::string text;
    AppendCounter(text, "最终得分：", Data::Instance().m_Score());
    text += "\n";
    AppendCounter(text, "观看广告：", statis.m_lookAdvertNum);
    text += "\n";
    AppendCounter(text, "使用步数：", statis.m_useStepNum);
    text += "\n";
    AppendCounter(text, "合成个数：", statis.m_fitCheckNum);
    text += "\n\n获得道具";
    for (const auto& [pieceId, count] : statis.GetCreatNewPieceDic()) {
        AppendEntry(text, PieceName(pieceId), count);
    }
    text += "\n\n使用道具";
    // These entries are keyed by skill id, unlike the piece ids above, and so need the other name
    // lookup.
    for (const auto& [skillId, count] : statis.GetCastSkillDic()) {
        AppendEntry(text, SkillName(skillId), count);
    }
    return text;
}

void StatisPanle::RemapReferences(const engine::CloneMap& map) {
    m_content_txt = map.Map(m_content_txt);
    m_restart_btn = map.Map(m_restart_btn);
    m_close_btn = map.Map(m_close_btn);
    // The labels hold widget pointers of their own, which need mapping as well.
    m_labels.Remap(map);
}

StatisPanle* BuildStatisPanle(engine::GameObject* parent, PanelActions actions) {
    engine::GameObject* root = panel::CreateRoot(parent, "StatisPanle");
    engine::GameObject* window = panel::AddWindow(root, kWindowSize);
    // Collects the widgets whose text comes from a text id: the title and the restart caption. The
    // content text is not among them because Show writes it. `labels` is moved into the component
    // last, after both have been added.
    PanelLabels labels;
    labels.Add(panel::AddText(window, "Title", {0, 660}, {800, 90}, 64, panel::kGold),
               panel_text::kTextStatisTitle);
    engine::Text* content = panel::AddText(window, "Content_txt", {0, 20}, {840, 1160}, 36,
                                           panel::kWhite, engine::Text::Align::Left);
    engine::Button* restart = panel::AddCaptionButton(window, "Restart", {0, -620}, {440, 130},
                                                      panel_text::kRestartButton, labels);
    engine::Button* close = panel::AddCloseButton(window);
    return root->AddComponent<StatisPanle>(content, restart, close, std::move(actions),
                                           std::move(labels));
}

}  // namespace hexmerge
