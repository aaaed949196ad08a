#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/view/FocusNavigation.h"
#include "engine/view/HitTest.h"
#include "engine/view/KeyPress.h"
#include "engine/view/TapSurface.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace hexmerge {
class GuidePanel;
}

namespace hexmerge::app {

// Playing without a pointer. A highlight (a ring drawn as a scene object over everything) sits
// on one control a tap could reach; the keys move it and tap it, and a few keys reach the main
// controls directly:
//   arrows          move the highlight to the nearest control that way (the board's cells, the
//                   pieces, the item bar, the buttons of whatever dialog is open)
//   Tab, Shift+Tab  the next or previous control
//   Enter, Space    tap the highlighted control
//   S, N            exchange the piece to place and the stored one
//   1 to 4          the items of the bar
//   M               the menu
//   Escape          close what is open (message: no, or its only button; panel: close; guide:
//                   close, on any page; menu: return); with nothing open, the menu
//   in a message    Y yes, N no, Enter the highlighted button
// A key taps a control only where a pointer could tap it, so a dialog keeps the board out of
// reach as it does for the mouse. The ring shows from the first key on.
class KeyboardPlay : public engine::ComponentOf<KeyboardPlay> {
public:
    // Builds the ring as the scene's last root and routes the window's keys here.
    static KeyboardPlay* Attach(engine::view::TapSurface& window);
    // Stops routing keys (before the scene is reset).
    static void Detach(engine::view::TapSurface& window);

    explicit KeyboardPlay(engine::view::TapSurface* window) : m_window(window) {}

    bool OnKey(const engine::view::KeyPress& press);
    engine::Button* Focus() const { return m_focus; }
    bool RingShown() const;

protected:
    void Update() override;

private:
    bool HandleCharacter(char character);
    bool MoveFocus(engine::view::Direction direction);
    bool Cycle(bool backwards);
    bool TapFocus();
    bool Back();
    static hexmerge::GuidePanel* OpenGuide();
    // Taps the first of the named controls a pointer could tap now.
    bool TapFirstReachable(std::initializer_list<const char*> names);
    bool IsReachable(const engine::Button* button) const;
    int IndexOf(const engine::Button* button) const;
    void Refresh();
    engine::Button* DefaultFocus() const;
    void SetFocus(engine::Button* button);
    void PlaceRing();
    void BuildRing();

    engine::view::TapSurface* m_window;
    engine::Button* m_focus = nullptr;
    std::vector<engine::view::TapTarget> m_targets;  // what a tap can reach, as of Refresh
    engine::view::FocusNavigation m_navigation;
    std::vector<engine::GameObject*> m_bars;  // top, bottom, left, right
    bool m_used = false;                      // a key was pressed: the ring is wanted
};

}  // namespace hexmerge::app
