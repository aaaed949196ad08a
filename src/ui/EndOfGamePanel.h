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

// The figures of the panel, built by the scene.
struct EndOfGameFigures {
    engine::Text* score = nullptr;
    engine::Text* step = nullptr;
    engine::Text* best = nullptr;
    engine::GameObject* newBest = nullptr;  // shown when this game beat the record
};

// The end-of-game statistics panel: score, steps used, the best score, and the evolution counts
// of a fixed set of pieces. Filled when shown; not refreshed while open. Its restart ends a game
// still in play only after the player confirms; at the end of a game it restarts at once.
class EndOfGamePanel : public engine::ComponentOf<EndOfGamePanel> {
public:
    EndOfGamePanel(const EndOfGameFigures& figures, engine::Button* restart, engine::Button* close,
                   std::vector<PieceCountRow> pieceCounts, PanelActions actions);

    engine::Text* m_scoreText;
    engine::Text* m_stepText;
    engine::Text* m_bestText;
    engine::GameObject* m_newBest;
    engine::Button* m_restartButton;
    engine::Button* m_closeButton;
    std::vector<PieceCountRow> m_pieceCounts;
    PanelActions m_actions;
    // Shown by the end of the game rather than from the menu.
    bool m_atEndOfGame = false;

    // From the menu, while the game may still be played.
    void Show();
    // When the game has ended.
    void ShowAtEndOfGame();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    void WireButtons();
    void ShowPieces();
    void Fill();
    void OnRestart();
    void HideAndRestart();

    OnceFlag m_firstActivation;
};

// The pieces the panel shows unless the scene names others: the higher basic levels and tombs.
std::vector<int> DefaultCountedPieceIds();

// Builds the panel, hidden, under `parent` (usually the main screen), with one cell and count
// for each of `pieceIds` in display order.
EndOfGamePanel* BuildEndOfGamePanel(engine::GameObject* parent, PanelActions actions,
                                    const std::vector<int>& pieceIds = DefaultCountedPieceIds());

}  // namespace hexmerge
