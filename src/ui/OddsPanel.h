#pragma once

#include <string>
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

// One candidate of the next draw as the panel shows it.
struct OddsLine {
    int m_pieceId = 0;
    std::string m_name;
    std::string m_share;  // "33.33%"
    friend bool operator==(const OddsLine&, const OddsLine&) = default;
};

// The widgets of one line of the panel: the piece's picture, its name and its chance.
struct OddsRow {
    BoardCell* m_cell = nullptr;
    engine::Text* m_name = nullptr;
    engine::Text* m_share = nullptr;
};

// The odds panel: the picture, name and chance of every candidate of the next draw, refilled
// each time the panel is made visible, so it follows the score tier and the watch.
class OddsPanel : public engine::ComponentOf<OddsPanel> {
public:
    OddsPanel(engine::GameObject* frame, engine::Button* close, PanelActions actions);

    engine::GameObject* m_frame;
    engine::Button* m_closeButton;
    PanelActions m_actions;
    // Rows are made as more candidates need them and hidden when fewer do.
    std::vector<OddsRow> m_rows;

    // The candidates in force now, in table order.
    static std::vector<OddsLine> OddsLines();
    // A share in percent with at least one integer digit and exactly two decimals, halves
    // rounded away from zero: 33.333332 gives "33.33", 0 gives "0.00".
    static std::string FormatShare(float share);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    void ShowLines(const std::vector<OddsLine>& lines);
    void AddRow();

    OnceFlag m_firstActivation;
};

// Builds the panel, hidden, under `parent`. Showing its object fills it.
OddsPanel* BuildOddsPanel(engine::GameObject* parent, PanelActions actions = {});

}  // namespace hexmerge
