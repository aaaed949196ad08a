#pragma once

#include "engine/core/Math.h"

namespace engine::view {

// Where the 1080 x 1920 design sits in a window of some pixel size: scaled as large as fits with
// its aspect kept, centred, bars on the two sides that are left over.
//
// Design coordinates are layout units with the origin at the centre of the design and y upward,
// the same frame as a scene object's world position times kLayoutUnitsPerWorldUnit. Window
// coordinates are pixels from the top-left corner, y downward.
struct Letterbox {
    float scale = 1;  // window pixels per layout unit
    float left = 0;   // window x of the design's left edge
    float top = 0;    // window y of the design's top edge
    int windowWidth = 0;
    int windowHeight = 0;

    static Letterbox Fit(int windowWidth, int windowHeight);

    Vec2 ToDesign(Vec2 window) const;
    Vec2 ToWindow(Vec2 design) const;
    // Whether a design point lies on the design, not on a bar.
    static bool OnDesign(Vec2 design);
};

}  // namespace engine::view
