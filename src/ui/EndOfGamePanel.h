#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "ui/PanelWidgets.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace hexmerge {

class BoardCell;

// One piece shown on the end-of-game panel: its cell picture and how many of it came into
// being this game.
struct PieceCountRow {
    int m_id = 0;
    BoardCell* m_cell = nullptr;
    engine::Text* m_numText = nullptr;
};

// The end-of-game statistics panel: score, steps used, and the evolution counts of a fixed set
// of pieces. Filled when shown; not refreshed while open.
class EndOfGamePanel : public engine::ComponentOf<EndOfGamePanel> {
public:
    EndOfGamePanel(engine::Text* score, engine::Text* step, engine::Button* restart,
                   engine::Button* close, std::vector<PieceCountRow> pieceCounts,
                   PanelActions actions, PanelLabels labels);

    engine::Text* m_scoreText;
    engine::Text* m_stepText;
    engine::Button* m_restartButton;
    engine::Button* m_closeButton;
    std::vector<PieceCountRow> m_pieceCounts;
    PanelActions m_actions;
    PanelLabels m_labels;

    void Show();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    void WireButtons();
    void ShowPieces();

    OnceFlag m_firstActivation;
};

// The pieces the panel shows unless the scene names others: the higher basic levels and tombs.
std::vector<int> DefaultCountedPieceIds();

// Builds the panel, hidden, under `parent` (usually the main screen), with one cell and count
// for each of `pieceIds` in display order.
EndOfGamePanel* BuildEndOfGamePanel(engine::GameObject* parent, PanelActions actions,
                                    const std::vector<int>& pieceIds = DefaultCountedPieceIds());

}  // namespace hexmerge
