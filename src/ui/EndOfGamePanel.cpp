// The end-of-game panel: score, steps, best score and how many of each piece were made.
#include "ui/EndOfGamePanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardCell.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "ui/BestScore.h"
#include "ui/CellObject.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr engine::Vec2 kWindowSize{960, 1400};
// The vertical positions below are offsets from the middle of the window, so with a height of 1400
// they have to stay within 700 either way.
constexpr float kTitleY = 610;
constexpr float kScoreY = 480;
constexpr float kStepY = 385;
constexpr float kBestY = 290;
constexpr float kNewBestY = 205;
constexpr float kEvolutionY = 125;
// A label ends and its figure starts this far either side of the middle.
constexpr float kLabelGap = 24;
constexpr engine::Vec2 kFigureBox{380, 80};
constexpr int kColumns = 4;
constexpr float kCellSize = 150;
constexpr float kColumnSpacing = 220;
constexpr float kFirstRowY = 0;
constexpr float kRowSpacing = 270;
// Measured from the centre of the cell. The count's box is 60 high, so it begins 75 below the
// centre, exactly at the lower edge of a cell of 150.
constexpr float kCountBelowCell = 105;
constexpr float kRestartY = -575;
constexpr engine::Color kNewBestColor{0.86f, 0.30f, 0.12f, 1};

// A piece with no entry in the statistics counts as zero.
int EvolutionCount(int pieceId) {
    const PlayStatistics::CountList& counts = PlayStatistics::Instance().PiecesMade();
    auto it = std::find_if(counts.begin(), counts.end(),
                           [pieceId](const auto& entry) { return entry.first == pieceId; });
    return it != counts.end() ? it->second : 0;
}

// Fills rows of four from the left and centres a shorter last row. With 6 pieces, index 5 falls in
// row 1, which holds 2 cells: the row starts at -110 and the cell lands at x = 110, y = -270. The
// index must be below count; otherwise the unsigned subtractions wrap around.
engine::Vec2 CellPosition(std::size_t index, std::size_t count) {
    const std::size_t row = index / kColumns;
    const std::size_t inRow = std::min<std::size_t>(kColumns, count - row * kColumns);
    const float rowLeft = -kColumnSpacing * static_cast<float>(inRow - 1) / 2;
    return {rowLeft + kColumnSpacing * static_cast<float>(index % kColumns),
            kFirstRowY - kRowSpacing * static_cast<float>(row)};
}

// Leaves the cell without a piece and the number without a count: ShowPieces supplies the first,
// Fill the second. The id is kept in the row for both lookups.
PieceCountRow BuildPieceCountRow(engine::GameObject* window, int pieceId, engine::Vec2 at) {
    PieceCountRow info;
    info.m_id = pieceId;
    info.m_cell = BuildCellObject(window, "Statis_" + std::to_string(pieceId), kCellSize);
    info.m_cell->gameObject().SetAnchoredPosition(at);
    // A picture, not a control.
    info.m_cell->gameObject().GetComponent<engine::Button>()->interactable = false;
    info.m_numText = WidgetFactory::AddText(window, ("Num_" + std::to_string(pieceId)).c_str(),
                                            {at.x, at.y - kCountBelowCell}, {200, 60},
                                            WidgetStyle::kBodyFontSize, WidgetStyle::kFigureColor);
    return info;
}

// A label right-aligned to the left of the middle and its figure left-aligned to the right, so
// the two never run together.
engine::Text* AddLabelledFigure(engine::GameObject* window, const char* name, float y,
                                int labelId) {
    const std::string label = std::string(name) + "_lab";
    // Positions are box centres, hence the half width. The label's box is centred at -214 and
    // spans -404 to -24, the figure's spans 24 to 404, which leaves 48 between them.
    WidgetFactory::AddLabel(window, label.c_str(), {-kLabelGap - kFigureBox.x / 2, y}, kFigureBox,
                            WidgetStyle::kBodyFontSize, labelId, engine::Text::Align::Right);
    const std::string figure = std::string(name) + "_txt";
    return WidgetFactory::AddText(window, figure.c_str(), {kLabelGap + kFigureBox.x / 2, y},
                                  kFigureBox, WidgetStyle::kFigureFontSize,
                                  WidgetStyle::kFigureColor, engine::Text::Align::Left);
}

engine::GameObject* AddNewBestBadge(engine::GameObject* window) {
    engine::Text* badge =
        WidgetFactory::AddLabel(window, "NewBest", {0, kNewBestY}, {800, 70},
                                WidgetStyle::kTitleFontSize, panel_text::kNewBest);
    badge->color = kNewBestColor;
    // Hidden until Fill finds that the running game has beaten the record.
    badge->gameObject().SetActive(false);
    return &badge->gameObject();
}
}  // namespace

// Only stores what the builder made; the buttons get their handlers when the panel is first
// enabled.
EndOfGamePanel::EndOfGamePanel(const EndOfGameFigures& figures, engine::Button* restart,
                               engine::Button* close, std::vector<PieceCountRow> pieceCounts,
                               PanelActions actions)
    : m_scoreText(figures.score),
      m_stepText(figures.step),
      m_bestText(figures.best),
      m_newBest(figures.newBest),
      m_restartButton(restart),
      m_closeButton(close),
      m_pieceCounts(std::move(pieceCounts)),
      m_actions(std::move(actions)) {}

void EndOfGamePanel::OnEnable() {
    // The panel is enabled anew at every showing. Without this guard each one would add another
    // restart handler, and a single press would then restart several times.
    if (!m_firstActivation.First()) {
        return;
    }
    WireButtons();
    ShowPieces();
}

void EndOfGamePanel::WireButtons() {
    m_restartButton->onClick.Add([this] { OnRestart(); });
    panel::WireHideButton(m_closeButton, &gameObject(), &m_actions.m_close);
}

// A game still in play is one slip away from being lost here, so it asks first.
void EndOfGamePanel::OnRestart() {
    // The question is skipped at the end of a game, and also when no confirm action was supplied;
    // in both cases the restart follows at once.
    if (!m_atEndOfGame && m_actions.m_confirmRestart) {
        // The restart is handed over as a continuation: the panel stays open and the game goes on
        // unless the confirm action calls it.
        m_actions.m_confirmRestart([this] { HideAndRestart(); });
        return;
    }
    HideAndRestart();
}

void EndOfGamePanel::HideAndRestart() {
    // The panel is hidden before the action runs, so it is already closed when the new game
    // begins. It hides even when no restart action was given.
    gameObject().SetActive(false);
    if (m_actions.m_restart) {
        m_actions.m_restart();
    }
}

// Runs once, because the pieces on display depend only on the row ids; the counts beside them are
// renewed by Fill.
void EndOfGamePanel::ShowPieces() {
    const GameState& data = GameState::Instance();
    for (const PieceCountRow& info : m_pieceCounts) {
        info.m_cell->SetPiece(data.GetPieceData(info.m_id), 0);
    }
}

void EndOfGamePanel::Show() {
    // Set on every showing, since the same panel serves both cases and would otherwise keep the
    // flag from last time. OnRestart reads it to decide whether to ask.
    m_atEndOfGame = false;
    Fill();
}

void EndOfGamePanel::ShowAtEndOfGame() {
    m_atEndOfGame = true;
    Fill();
}

void EndOfGamePanel::Fill() {
    // The figures are read once per showing, so an open panel does not follow later changes to the
    // score or the counts.
    gameObject().SetActive(true);
    m_scoreText->text = std::to_string(GameState::Instance().Score());
    m_stepText->text = std::to_string(PlayStatistics::Instance().m_stepsUsed);
    // With a record of 500 from before this game and a score of 620, this shows 620 and the badge
    // appears. In a game begun with a record of 0 the badge stays hidden whatever the score.
    m_bestText->text = std::to_string(BestScore::Shown());
    m_newBest->SetActive(BestScore::BeatenThisGame());
    for (const PieceCountRow& info : m_pieceCounts) {
        info.m_numText->text = std::to_string(EvolutionCount(info.m_id));
    }
}

// A cloned panel starts with pointers to the original's widgets; this swaps each for its
// counterpart in the clone. A new widget pointer in the panel or in its rows has to be added here,
// or the clone would go on changing the original. The ids and the actions need no mapping.
void EndOfGamePanel::RemapReferences(const engine::CloneMap& map) {
    m_scoreText = map.Map(m_scoreText);
    m_stepText = map.Map(m_stepText);
    m_bestText = map.Map(m_bestText);
    m_newBest = map.Map(m_newBest);
    m_restartButton = map.Map(m_restartButton);
    m_closeButton = map.Map(m_closeButton);
    for (PieceCountRow& info : m_pieceCounts) {
        info.m_cell = map.Map(info.m_cell);
        info.m_numText = map.Map(info.m_numText);
    }
}

std::vector<int> DefaultCountedPieceIds() {
    // Eight ids fill two complete rows of four, in this order.
    return {103, 104, 105, 106, 107, 402, 403, 404};
}

EndOfGamePanel* BuildEndOfGamePanel(engine::GameObject* parent, PanelActions actions,
                                    const std::vector<int>& pieceIds) {
    engine::GameObject* root = WidgetFactory::CreateModalPanel("StatisPanle2", parent);
    engine::GameObject* window = WidgetFactory::AddFrame(root, {0, 0}, kWindowSize);
    WidgetFactory::AddLabel(window, "Title", {0, kTitleY}, {800, 90}, WidgetStyle::kTitleFontSize,
                            panel_text::kEndOfGameTitle);
    EndOfGameFigures figures;
    figures.score = AddLabelledFigure(window, "Score", kScoreY, panel_text::kScoreLabel);
    figures.step = AddLabelledFigure(window, "Step", kStepY, panel_text::kStepLabel);
    figures.best = AddLabelledFigure(window, "Best", kBestY, panel_text::kBestLabel);
    figures.newBest = AddNewBestBadge(window);
    WidgetFactory::AddLabel(window, "Evolution_lab", {0, kEvolutionY}, {800, 70},
                            WidgetStyle::kBodyFontSize, panel_text::kEvolutionLabel);

    std::vector<PieceCountRow> infos;
    for (std::size_t i = 0; i < pieceIds.size(); ++i) {
        // The total goes along with the index because the centring of the last row depends on it.
        infos.push_back(BuildPieceCountRow(window, pieceIds[i], CellPosition(i, pieceIds.size())));
    }

    engine::Button* restart =
        WidgetFactory::AddButton(window, "Restart", {0, kRestartY}, {440, 130},
                                 WidgetStyle::kConfirmColor, panel_text::kRestartButton);
    engine::Button* close = WidgetFactory::AddCloseButton(window);
    // The component is added last because its constructor takes the finished widgets. The rows and
    // actions are moved into it and must not be used here afterwards.
    return root->AddComponent<EndOfGamePanel>(figures, restart, close, std::move(infos),
                                              std::move(actions));
}

}  // namespace hexmerge
