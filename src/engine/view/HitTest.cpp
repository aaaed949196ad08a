// Which object and button a tap lands on: the topmost image there, opaque enough.
#include "engine/view/HitTest.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace engine::view {
namespace {

// Finds what a point lands on by walking the items from the last drawn to the first. The first
// item that passes ends the search, and the button is then looked for from its object up through
// the parents. Reachable runs the same search at each button's centre, so its answer agrees with
// ButtonAt.
bool OpaqueEnough(const ViewItem& item, Vec2 point, const AlphaProbe& probe) {
    const Image& image = *item.image;
    if (image.alphaHitTestMinimumThreshold <= 0 || image.sprite == nullptr || !probe) {
        return true;
    }
    const std::optional<float> alpha = probe(*image.sprite, item.rect.Fraction(point));
    // Unknown pixels count as opaque.
    return !alpha || *alpha >= image.alphaHitTestMinimumThreshold;
}

bool Hits(const ViewItem& item, Vec2 point, const AlphaProbe& probe) {
    return item.image != nullptr && item.image->raycastTarget && item.rect.Contains(point) &&
           OpaqueEnough(item, point, probe);
}

Button* FirstLiveButton(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->parent()) {
        auto* button = o->GetComponent<Button>();
        // A disabled button is passed over for one further up, but a button that is merely not
        // interactable is still returned, and its Tap then answers false.
        if (button != nullptr && button->isActiveAndEnabled()) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

const ViewItem* HitTest::TopmostAt(const std::vector<ViewItem>& items, Vec2 point,
                                   const AlphaProbe& probe) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (Hits(*it, point, probe)) {
            // Points into `items`, so it holds only while that vector is unchanged.
            return &*it;
        }
    }
    return nullptr;
}

Button* HitTest::ButtonAt(const std::vector<ViewItem>& items, Vec2 point, const AlphaProbe& probe) {
    const ViewItem* hit = TopmostAt(items, point, probe);
    // An item that is not interactable swallows the tap; nothing beneath it is tried.
    if (hit == nullptr || !hit->interactable) {
        return nullptr;
    }
    return FirstLiveButton(hit->object);
}

std::vector<TapTarget> HitTest::Reachable(const std::vector<ViewItem>& items,
                                          const AlphaProbe& probe) {
    std::vector<TapTarget> targets;
    for (const ViewItem& item : items) {
        auto* button = item.object->GetComponent<Button>();
        if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable) {
            continue;
        }
        if (ButtonAt(items, item.rect.centre, probe) == button) {
            targets.push_back({button, item.rect});
        }
    }
    return targets;
}

}  // namespace engine::view
