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

// The text statistics panel: every play counter of the game as rich text. Filled when shown.
class StatisticsPanel : public engine::ComponentOf<StatisticsPanel> {
public:
    StatisticsPanel(engine::Text* content, engine::Button* restart, engine::Button* close,
                    PanelActions actions);

    engine::Text* m_contentText;
    engine::Button* m_restartButton;
    engine::Button* m_closeButton;
    PanelActions m_actions;

    void Show();

    // The panel's text for the current game.
    static std::string StatisticsText();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    OnceFlag m_firstActivation;
};

// Builds the panel, hidden, under `parent`.
StatisticsPanel* BuildStatisticsPanel(engine::GameObject* parent, PanelActions actions);

}  // namespace hexmerge
