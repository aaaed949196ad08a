#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace engine::view {

// A rectangle in design coordinates (see Letterbox.h), by its centre and size.
struct DesignRect {
    Vec2 centre;
    Vec2 size;

    float Left() const { return centre.x - size.x / 2; }
    float Right() const { return centre.x + size.x / 2; }
    float Top() const { return centre.y + size.y / 2; }
    float Bottom() const { return centre.y - size.y / 2; }
    bool Contains(Vec2 point) const;
    // Where `point` falls across the rectangle: 0..1 from the left and from the top.
    Vec2 Fraction(Vec2 point) const;
};

// One drawable object as the window sees it in a frame.
struct ViewItem {
    GameObject* object = nullptr;
    const Image* image = nullptr;  // the object's image when enabled
    const Text* text = nullptr;    // the object's text when enabled
    DesignRect rect;               // the object's rectangle at its world position and scale
    float scale = 1;               // the object's lossy scale
    float alpha = 1;               // the product of the canvas groups over it (itself included)
    bool interactable = true;      // false when a canvas group over it refuses interaction
};

// The scene flattened into drawing order: active objects only, roots in order, every object
// before its children, children in sibling order; later items draw on top of earlier ones.
// Objects with neither an enabled image nor an enabled text are walked but not listed.
class SceneView {
public:
    static std::vector<ViewItem> Collect();
    // The items the inactive objects (and everything under them) would list if they were
    // active, in the same order: what a panel shows once it opens.
    static std::vector<ViewItem> CollectHidden();
    // A digest of everything the items show; equal digests mean the same picture.
    static std::uint64_t Fingerprint(const std::vector<ViewItem>& items);
    // A digest of what one item shows: its object, place, alpha, picture and text.
    static std::uint64_t Digest(const ViewItem& item);
    static DesignRect RectOf(const GameObject& object);
};

}  // namespace engine::view
