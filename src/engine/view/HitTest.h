#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/view/SceneView.h"

namespace engine {
class Button;
struct Sprite;
}  // namespace engine

namespace engine::view {

// The alpha (0..1) of a sprite's pixel at a fraction across it (0..1 from the left and from the
// top), or nothing when the pixels are not known.
using AlphaProbe = std::function<std::optional<float>(const Sprite& sprite, Vec2 fraction)>;

struct TapTarget {
    Button* button = nullptr;
    DesignRect rect;
};

// Which object a tap lands on, as a pointer would find it: the topmost image that is a raycast
// target, contains the point and, when it asks for one, is opaque enough there. The tap then goes
// to the first active button on that object or above it. Whatever is hit stops the tap, so a
// dialog's mask keeps taps from the board beneath it.
class HitTest {
public:
    static const ViewItem* TopmostAt(const std::vector<ViewItem>& items, Vec2 point,
                                     const AlphaProbe& probe);
    // Null when the tap reaches no button.
    static Button* ButtonAt(const std::vector<ViewItem>& items, Vec2 point,
                            const AlphaProbe& probe);
    // Every button a tap on the centre of its own object reaches, in drawing order: the controls
    // a keyboard can move between.
    static std::vector<TapTarget> Reachable(const std::vector<ViewItem>& items,
                                            const AlphaProbe& probe);
};

}  // namespace engine::view
