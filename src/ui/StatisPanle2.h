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

class Checker;

// One piece shown on the end-of-game panel: its cell picture and how many of it came into
// being this game.
struct StatisInfo {
    int m_id = 0;
    Checker* m_checker = nullptr;
    engine::Text* m_numText = nullptr;
};

// The end-of-game statistics panel: score, steps used, and the evolution counts of a fixed set
// of pieces. Filled when shown; not refreshed while open.
class StatisPanle2 : public engine::ComponentOf<StatisPanle2> {
public:
    StatisPanle2(engine::Text* score, engine::Text* step, engine::Button* restart,
                 engine::Button* close, std::vector<StatisInfo> statisInfoList,
                 PanelActions actions, PanelLabels labels);

    engine::Text* m_score_txt;
    engine::Text* m_step_txt;
    engine::Button* m_restart_btn;
    engine::Button* m_close_btn;
    std::vector<StatisInfo> m_statisInfoList;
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
std::vector<int> DefaultStatisPieceIds();

// Builds the panel, hidden, under `parent` (usually the main screen), with one cell and count
// for each of `pieceIds` in display order.
StatisPanle2* BuildStatisPanle2(engine::GameObject* parent, PanelActions actions,
                                const std::vector<int>& pieceIds = DefaultStatisPieceIds());

}  // namespace hexmerge
