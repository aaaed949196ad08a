#pragma once

#include <functional>
#include <utility>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class CloneMap;
class GameObject;
class Text;
}  // namespace engine

namespace hexmerge {

// What the menu opens; the panels belong to the main screen. An empty action does nothing.
struct MenuActions {
    // The statistics panel of the running game; its own restart button starts the new game.
    std::function<void()> showEndOfGamePanel;
    std::function<void()> showOddsPanel;
    std::function<void()> showGuidePanel;
    std::function<void()> exportGame;
    std::function<void()> importGame;
};

// The menu: the music and sound switches, the guide, the statistics and weight panels, a new
// game, and exporting and importing the game. A switch button has a child "Off_img", shown while it
// is off, and a label child
// ("Music_txt", "Soundeffect_txt") naming its state.
class MenuPanel : public engine::ComponentOf<MenuPanel> {
public:
    MenuPanel() = default;
    explicit MenuPanel(MenuActions actions) : m_actions(std::move(actions)) {}

    engine::Button* m_musicButton = nullptr;
    engine::Button* m_soundButton = nullptr;
    engine::Button* m_guideButton = nullptr;
    engine::Button* m_newGameButton = nullptr;
    engine::Button* m_returnButton = nullptr;
    engine::Button* m_statisticsButton = nullptr;
    engine::Button* m_oddsButton = nullptr;
    engine::Button* m_exportButton = nullptr;
    engine::Button* m_importButton = nullptr;
    // The line that says the storage may be cleared; hidden unless it may.
    engine::Text* m_storageNote = nullptr;
    MenuActions m_actions;

    void RefreshMusicButton();
    void RefreshSoundButton();
    // Whether the menu says that the browser may clear the saved game.
    void ShowMayBeCleared(bool mayBe);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void Hide();
};

// The text ids of the menu's own captions, for the text table.
namespace MenuTexts {
inline constexpr int kTitle = 528;
inline constexpr int kNewGame = 529;
inline constexpr int kGuide = 530;
inline constexpr int kReturn = 531;
inline constexpr int kStatistics = 532;
inline constexpr int kWeight = 533;
}  // namespace MenuTexts

// The menu, hidden, as a full-screen child of `parent`.
MenuPanel* BuildMenuPanel(engine::GameObject* parent, MenuActions actions);

}  // namespace hexmerge
