#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Widgets.h"

namespace engine {
class CloneMap;
class GameObject;
}  // namespace engine

namespace hexmerge {

// What a panel's buttons do to the game beyond hiding the panel. `m_restart` runs after the
// panel is hidden by its restart button; `m_close`, when set, after it is hidden by its close
// button.
struct PanelActions {
    std::function<void()> m_restart;
    std::function<void()> m_close;
};

// Text ids of the panels' fixed labels.
namespace panel_text {
inline constexpr int kEndOfGameTitle = 701;
inline constexpr int kScoreLabel = 702;
inline constexpr int kStepLabel = 703;
inline constexpr int kEvolutionLabel = 704;
inline constexpr int kRestartButton = 705;
inline constexpr int kStatisticsTitle = 707;
inline constexpr int kWeightTitle = 708;
}  // namespace panel_text

// True the first time it is asked; a copy starts unasked again, since the subscriptions made
// on that first time are not copied with a template.
class OnceFlag {
public:
    OnceFlag() = default;
    OnceFlag(const OnceFlag&) {}
    OnceFlag& operator=(const OnceFlag&) { return *this; }
    bool First() { return !std::exchange(m_done, true); }

private:
    bool m_done = false;
};

// Fixed labels of a widget, filled from the text table once the texts are loaded.
class PanelLabels {
public:
    void Add(engine::Text* text, int textId) { m_labels.emplace_back(text, textId); }
    void Fill() const;
    void Remap(const engine::CloneMap& map);
    const std::vector<std::pair<engine::Text*, int>>& Labels() const { return m_labels; }

private:
    std::vector<std::pair<engine::Text*, int>> m_labels;
};

// Builders of the parts every panel is made of, in layout units (origin at the centre, y up).
namespace panel {

inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGold{1.0f, 0.84f, 0.25f, 1};
inline constexpr engine::Color kWindowColor{0.10f, 0.13f, 0.20f, 0.96f};

// A full-screen object under `parent`, hidden, with a dimming mask that catches the taps
// meant for what lies below.
engine::GameObject* CreateRoot(engine::GameObject* parent, const std::string& name);
// The panel's window, centred on the screen.
engine::GameObject* AddWindow(engine::GameObject* root, engine::Vec2 size);
engine::Text* AddText(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                      engine::Vec2 size, int fontSize, engine::Color color,
                      engine::Text::Align align = engine::Text::Align::Center);
// A button with a caption in a child named "Text".
engine::Button* AddCaptionButton(engine::GameObject* parent, const std::string& name,
                                 engine::Vec2 at, engine::Vec2 size, int captionId,
                                 PanelLabels& labels);
// The round close button in the window's top right corner.
engine::Button* AddCloseButton(engine::GameObject* window);

// A tap on `button` hides `panel`, then runs `*action` when it is set. The action is read at
// the tap, so it may be set after wiring.
void WireHideButton(engine::Button* button, engine::GameObject* panel,
                    const std::function<void()>* action);

}  // namespace panel
}  // namespace hexmerge
