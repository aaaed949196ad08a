#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "ui/PanelWidgets.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace hexmerge {

// The weight panel: the chance of every candidate of the next draw, refilled each time the
// panel is made visible, so it follows the score tier and the watch.
class OddsPanel : public engine::ComponentOf<OddsPanel> {
public:
    OddsPanel(engine::Text* content, engine::Button* close, PanelActions actions,
              PanelLabels labels);

    engine::Text* m_contentText;
    engine::Button* m_closeButton;
    PanelActions m_actions;
    PanelLabels m_labels;

    // The panel's text for the candidates in force now.
    static std::string OddsText();
    // A share in percent with at least one integer digit and exactly two decimals, halves
    // rounded away from zero: 33.333332 gives "33.33", 0 gives "0.00".
    static std::string FormatShare(float share);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    OnceFlag m_firstActivation;
};

// Builds the panel, hidden, under `parent`. Showing its object fills it.
OddsPanel* BuildOddsPanel(engine::GameObject* parent, PanelActions actions = {});

}  // namespace hexmerge
