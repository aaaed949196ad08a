#include "ui/EndOfGamePanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardCell.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "ui/CellObject.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{960, 1340};
constexpr int kColumns = 4;
constexpr float kCellSize = 150;
constexpr float kColumnSpacing = 220;
constexpr float kFirstRowY = 60;
constexpr float kRowSpacing = 290;
constexpr float kCountBelowCell = 110;

int EvolutionCount(int pieceId) {
    const PlayStatistics::CountList& counts = PlayStatistics::Instance().PiecesMade();
    auto it = std::find_if(counts.begin(), counts.end(),
                           [pieceId](const auto& entry) { return entry.first == pieceId; });
    return it != counts.end() ? it->second : 0;
}

engine::Vec2 CellPosition(std::size_t index, std::size_t count) {
    const std::size_t row = index / kColumns;
    const std::size_t inRow = std::min<std::size_t>(kColumns, count - row * kColumns);
    const float rowLeft = -kColumnSpacing * static_cast<float>(inRow - 1) / 2;
    return {rowLeft + kColumnSpacing * static_cast<float>(index % kColumns),
            kFirstRowY - kRowSpacing * static_cast<float>(row)};
}

PieceCountRow BuildPieceCountRow(engine::GameObject* window, int pieceId, engine::Vec2 at) {
    PieceCountRow info;
    info.m_id = pieceId;
    info.m_cell = BuildCellObject(window, "Statis_" + std::to_string(pieceId), kCellSize);
    info.m_cell->gameObject().SetAnchoredPosition(at);
    // A picture, not a control.
    info.m_cell->gameObject().GetComponent<engine::Button>()->interactable = false;
    info.m_numText = panel::AddText(window, "Num_" + std::to_string(pieceId),
                                    {at.x, at.y - kCountBelowCell}, {200, 60}, 44, panel::kWhite);
    return info;
}
}  // namespace

EndOfGamePanel::EndOfGamePanel(engine::Text* score, engine::Text* step, engine::Button* restart,
                               engine::Button* close, std::vector<PieceCountRow> pieceCounts,
                               PanelActions actions, PanelLabels labels)
    : m_scoreText(score),
      m_stepText(step),
      m_restartButton(restart),
      m_closeButton(close),
      m_pieceCounts(std::move(pieceCounts)),
      m_actions(std::move(actions)),
      m_labels(std::move(labels)) {}

void EndOfGamePanel::OnEnable() {
    if (!m_firstActivation.First()) {
        return;
    }
    WireButtons();
    ShowPieces();
    m_labels.Fill();
}

void EndOfGamePanel::WireButtons() {
    panel::WireHideButton(m_restartButton, &gameObject(), &m_actions.m_restart);
    panel::WireHideButton(m_closeButton, &gameObject(), &m_actions.m_close);
}

void EndOfGamePanel::ShowPieces() {
    const GameState& data = GameState::Instance();
    for (const PieceCountRow& info : m_pieceCounts) {
        info.m_cell->SetPiece(data.GetPieceData(info.m_id), 0);
    }
}

void EndOfGamePanel::Show() {
    gameObject().SetActive(true);
    m_scoreText->text = std::to_string(GameState::Instance().Score());
    m_stepText->text = std::to_string(PlayStatistics::Instance().m_stepsUsed);
    for (const PieceCountRow& info : m_pieceCounts) {
        info.m_numText->text = std::to_string(EvolutionCount(info.m_id));
    }
}

void EndOfGamePanel::RemapReferences(const engine::CloneMap& map) {
    m_scoreText = map.Map(m_scoreText);
    m_stepText = map.Map(m_stepText);
    m_restartButton = map.Map(m_restartButton);
    m_closeButton = map.Map(m_closeButton);
    for (PieceCountRow& info : m_pieceCounts) {
        info.m_cell = map.Map(info.m_cell);
        info.m_numText = map.Map(info.m_numText);
    }
    m_labels.Remap(map);
}

std::vector<int> DefaultCountedPieceIds() {
    return {103, 104, 105, 106, 107, 402, 403, 404};
}

EndOfGamePanel* BuildEndOfGamePanel(engine::GameObject* parent, PanelActions actions,
                                    const std::vector<int>& pieceIds) {
    engine::GameObject* root = panel::CreateRoot(parent, "StatisPanle2");
    engine::GameObject* window = panel::AddWindow(root, kWindowSize);
    PanelLabels labels;

    labels.Add(panel::AddText(window, "Title", {0, 580}, {800, 90}, 64, panel::kGold),
               panel_text::kEndOfGameTitle);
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

    std::vector<PieceCountRow> infos;
    for (std::size_t i = 0; i < pieceIds.size(); ++i) {
        infos.push_back(BuildPieceCountRow(window, pieceIds[i], CellPosition(i, pieceIds.size())));
    }

    engine::Button* restart = panel::AddCaptionButton(window, "Restart", {0, -540}, {440, 130},
                                                      panel_text::kRestartButton, labels);
    engine::Button* close = panel::AddCloseButton(window);
    return root->AddComponent<EndOfGamePanel>(score, step, restart, close, std::move(infos),
                                              std::move(actions), std::move(labels));
}

}  // namespace hexmerge
