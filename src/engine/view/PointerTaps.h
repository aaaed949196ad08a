// Turns a front end's pointer presses and releases into button taps.
#pragma once

#include "engine/core/Math.h"
#include "engine/view/TapSurface.h"

namespace engine {
class Button;
}

namespace engine::view {

// A tap is a press and a release on the same button, as on a phone: sliding off cancels it.
class PointerTaps {
public:
    explicit PointerTaps(TapSurface& surface) : m_surface(surface) {}

    // The pointer went down or up at a design point.
    void Down(Vec2 design);
    void Up(Vec2 design);

private:
    TapSurface& m_surface;
    Button* m_pressed = nullptr;  // the button under the pointer when it went down
    bool m_down = false;
};

}  // namespace engine::view
