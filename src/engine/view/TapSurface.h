#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/view/HitTest.h"
#include "engine/view/KeyPress.h"

namespace engine {
class Button;
}

namespace engine::view {

// A front end that shows the scene and takes taps and keys, as the keyboard play sees it: the
// window and the browser page are two.
class TapSurface {
public:
    virtual ~TapSurface() = default;
    // The button a tap at a design point reaches now, or null.
    virtual Button* ButtonAt(Vec2 design) = 0;
    // The buttons a tap on their own centre reaches now, in drawing order.
    virtual std::vector<TapTarget> ReachableButtons() = 0;
    // Where the keys go; null: nowhere.
    virtual void SetKeyHandler(KeyHandler handler) = 0;
};

}  // namespace engine::view
