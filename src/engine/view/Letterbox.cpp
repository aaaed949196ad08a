// Fitting the 1080 x 1920 design into a window, and converting between their coordinates.
#include "engine/view/Letterbox.h"

#include <algorithm>

namespace engine::view {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = std::max(windowWidth, 0);
    box.windowHeight = std::max(windowHeight, 0);
    box.scale = std::min(static_cast<float>(box.windowWidth) / kLayoutWidth,
                         static_cast<float>(box.windowHeight) / kLayoutHeight);
    box.left = (static_cast<float>(box.windowWidth) - kLayoutWidth * box.scale) / 2;
    box.top = (static_cast<float>(box.windowHeight) - kLayoutHeight * box.scale) / 2;
    return box;
}

Vec2 Letterbox::ToDesign(Vec2 window) const {
    if (scale <= 0) {
        return {};  // a window shrunk to nothing shows no design to point at
    }
    return {(window.x - left) / scale - kLayoutWidth / 2,
            kLayoutHeight / 2 - (window.y - top) / scale};
}

Vec2 Letterbox::ToWindow(Vec2 design) const {
    return {left + (design.x + kLayoutWidth / 2) * scale,
            top + (kLayoutHeight / 2 - design.y) * scale};
}

bool Letterbox::OnDesign(Vec2 design) {
    return design.x >= -kLayoutWidth / 2 && design.x <= kLayoutWidth / 2 &&
           design.y >= -kLayoutHeight / 2 && design.y <= kLayoutHeight / 2;
}

}  // namespace engine::view
