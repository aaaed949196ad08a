/*
 * Builds and drives a panel that shows the score, the steps used and a grid of pieces with a count
 * under each. BuildStatisPanle2 creates the widgets and hands their pointers to the component,
 * which fills them in two stages. The first activation wires the buttons, draws the piece pictures
 * and fills the captions; each Show then writes fresh numbers from Data and Data_Statis. The texts
 * are copies taken at that moment, so later changes in the store appear only after another Show.
 */
#include "ui/StatisPanle2.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/Checker.h"
#include "board/CheckerPrefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/Data.h"
#include "state/Data_Statis.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{960, 1340};
constexpr int kColumns = 4;
constexpr float kCellSize = 150;
constexpr float kColumnSpacing = 220;
constexpr float kFirstRowY = 60;
constexpr float kRowSpacing = 290;
constexpr float kCountBelowCell = 110;

// Searches the list of id and count pairs from the front. A piece with no entry gives 0, so its
// cell shows "0" rather than staying blank.
int EvolutionCount(int pieceId) {
    const Data_Statis::CountList& counts = Data_Statis::Instance().GetEvolutionPieceDic();
    auto it = std::find_if(counts.begin(), counts.end(),
                           [pieceId](const auto& entry) { return entry.first == pieceId; });
    return it != counts.end() ? it->second : 0;
}

// Centres each row on x = 0, including a last row that isn't full. With 6 pieces, index 5 is in
// row 1, which holds min(4, 6 - 4) = 2 cells; rowLeft is -220 * 1 / 2 = -110, so the cell lands at
// x = 110, y = 60 - 290 = -230. The index must be below count, because the subtraction is unsigned
// and would wrap for a row past the end.
engine::Vec2 CellPosition(std::size_t index, std::size_t count) {
    const std::size_t row = index / kColumns;
    const std::size_t inRow = std::min<std::size_t>(kColumns, count - row * kColumns);
    const float rowLeft = -kColumnSpacing * static_cast<float>(inRow - 1) / 2;
    return {rowLeft + kColumnSpacing * static_cast<float>(index % kColumns),
            kFirstRowY - kRowSpacing * static_cast<float>(row)};
}

// The number is a child of the window, not of the cell, so its position is worked out from the
// same point: a cell at y = 60 gets its count at y = -50.
StatisInfo BuildStatisInfo(engine::GameObject* window, int pieceId, engine::Vec2 at) {
    StatisInfo info;
    info.m_id = pieceId;
    info.m_checker = BuildCheckerObject(window, "Statis_" + std::to_string(pieceId), kCellSize);
    info.m_checker->gameObject().SetAnchoredPosition(at);
    // A picture, not a control.
    info.m_checker->gameObject().GetComponent<engine::Button>()->interactable = false;
    info.m_numText = panel::AddText(window, "Num_" + std::to_string(pieceId),
                                    {at.x, at.y - kCountBelowCell}, {200, 60}, 44, panel::kWhite);
    return info;
}
}  // namespace

StatisPanle2::StatisPanle2(engine::Text* score, engine::Text* step, engine::Button* restart,
                           engine::Button* close, std::vector<StatisInfo> statisInfoList,
                           PanelActions actions, PanelLabels labels)
    : m_score_txt(score),
      m_step_txt(step),
      m_restart_btn(restart),
      m_close_btn(close),
      m_statisInfoList(std::move(statisInfoList)),
      m_actions(std::move(actions)),
      m_labels(std::move(labels)) {}

void StatisPanle2::OnEnable() {
    // Later activations stop here. Without the guard, each reopening would wire the buttons again.
    if (!m_firstActivation.First()) {
        return;
    }
    WireButtons();
    ShowPieces();
    m_labels.Fill();
}

// Both buttons get the address of an action stored in this component, so they work on its own
// m_actions rather than on the builder's argument.
void StatisPanle2::WireButtons() {
    panel::WireHideButton(m_restart_btn, &gameObject(), &m_actions.m_restart);
    panel::WireHideButton(m_close_btn, &gameObject(), &m_actions.m_close);
}

// The ids stay fixed after building, so the pictures are set once, while the counts are left to
// Show. The piece data is looked up at first activation, not when the panel is built.
void StatisPanle2::ShowPieces() {
    const Data& data = Data::Instance();
    for (const StatisInfo& info : m_statisInfoList) {
        info.m_checker->SetPiece(data.GetPieceData(info.m_id), 0);
    }
}

void StatisPanle2::Show() {
    gameObject().SetActive(true);
    m_score_txt->text = std::to_string(Data::Instance().m_Score());
    m_step_txt->text = std::to_string(Data_Statis::Instance().m_useStepNum);
    for (const StatisInfo& info : m_statisInfoList) {
        info.m_numText->text = std::to_string(EvolutionCount(info.m_id));
    }
}

void StatisPanle2::RemapReferences(const engine::CloneMap& map) {
    m_score_txt = map.Map(m_score_txt);
    m_step_txt = map.Map(m_step_txt);
    m_restart_btn = map.Map(m_restart_btn);
    m_close_btn = map.Map(m_close_btn);
    // Taken by non-const reference because the pointers are replaced inside the list. The id is
    // plain data and needs no mapping; a new widget pointer in StatisInfo would need a line here.
    for (StatisInfo& info : m_statisInfoList) {
        info.m_checker = map.Map(info.m_checker);
        info.m_numText = map.Map(info.m_numText);
    }
    m_labels.Remap(map);
}

std::vector<int> DefaultStatisPieceIds() {
    // The order is the display order. Eight ids fill two rows of four: 103 to 106 above, then 107
    // and the three 40x ids.
    return {103, 104, 105, 106, 107, 402, 403, 404};
}

StatisPanle2* BuildStatisPanle2(engine::GameObject* parent, PanelActions actions,
                                const std::vector<int>& pieceIds) {
    engine::GameObject* root = panel::CreateRoot(parent, "StatisPanle2");
    engine::GameObject* window = panel::AddWindow(root, kWindowSize);
    // Collects the fixed captions, with the id of the text each one shows. The score and step
    // values stay out of it, since Show writes those through their own pointers.
    PanelLabels labels;

    labels.Add(panel::AddText(window, "Title", {0, 580}, {800, 90}, 64, panel::kGold),
               panel_text::kStatisTitle);
    labels.Add(panel::AddText(window, "Score_lab", {-180, 440}, {300, 80}, 44, panel::kWhite,
                              engine::Text::Align::Right),
               panel_text::kScoreLabel);
    engine::Text* score = panel::AddText(window, "Score_txt", {120, 440}, {300, 80}, 60,
                                         panel::kGold, engine::Text::Align::Left);
    labels.Add(panel::AddText(window, "Step_lab", {-180, 330}, {300, 80}, 44, panel::kWhite,
                              engine::Text::Align::Right),
               panel_text::kStepLabel);
    engine::Text* step = panel::AddText(window, "Step_txt", {120, 330}, {300, 80}, 60, panel::kGold,
                                        engine::Text::Align::Left);
    labels.Add(panel::AddText(window, "Evolution_lab", {0, 200}, {800, 70}, 40, panel::kWhite),
               panel_text::kEvolutionLabel);

    std::vector<StatisInfo> infos;
    for (std::size_t i = 0; i < pieceIds.size(); ++i) {
        infos.push_back(BuildStatisInfo(window, pieceIds[i], CellPosition(i, pieceIds.size())));
    }

    // Adds its caption to labels as well, so it has to run before labels is moved into the
    // component below.
    engine::Button* restart = panel::AddCaptionButton(window, "Restart", {0, -540}, {440, 130},
                                                      panel_text::kRestartButton, labels);
    engine::Button* close = panel::AddCloseButton(window);
    return root->AddComponent<StatisPanle2>(score, step, restart, close, std::move(infos),
                                            std::move(actions), std::move(labels));
}

}  // namespace hexmerge
