// The press and release that make a tap, the same for every front end.
#include "engine/view/PointerTaps.h"

#include "engine/scene/Widgets.h"

namespace engine::view {

void PointerTaps::Down(Vec2 design) {
    m_down = true;
    m_pressed = m_surface.ButtonAt(design);
}

void PointerTaps::Up(Vec2 design) {
    if (!m_down) {
        return;
    }
    m_down = false;
    Button* pressed = m_pressed;
    m_pressed = nullptr;
    if (pressed != nullptr && m_surface.ButtonAt(design) == pressed) {
        pressed->Tap();
    }
}

}  // namespace engine::view
