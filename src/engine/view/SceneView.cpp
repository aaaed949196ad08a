// The scene flattened into drawing order, with each item's rectangle and a digest of its look.
#include "engine/view/SceneView.h"

#include <cstring>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace engine::view {
namespace {

// Flattens the scene into a list of drawable items and reduces items to 64-bit digests for telling
// whether the picture changed. Visit walks each root depth first and hands the canvas groups'
// effect down by value, so a group touches its own object and those below but not its siblings.
// The items point at live objects and components, which the digests read again, so a list must not
// outlive the objects in it.
struct Inherited {
    float alpha = 1;
    bool interactable = true;
};

// Null stands for both a missing and a disabled component, so callers need one test.
template <typename T>
const T* EnabledComponent(const GameObject& object) {
    const T* component = object.GetComponent<T>();
    return component != nullptr && component->enabled() ? component : nullptr;
}

// `hidden`: the items of the inactive objects are wanted instead, as they would be if active.
// An object is inactive in the hierarchy whenever one above it is, so it alone tells.
void Visit(GameObject& object, Inherited inherited, std::vector<ViewItem>& items, bool hidden) {
    const bool inactive = !object.activeInHierarchy();
    // Everything below an inactive object is inactive too, so the walk can stop here. When hidden
    // items are wanted it goes on through active objects, since inactive ones may lie beneath
    // them.
    if (inactive && !hidden) {
        return;
    }
    if (const auto* group = EnabledComponent<CanvasGroup>(object)) {
        // Groups multiply: 0.5 inside 0.5 gives 0.25. Interaction, once refused, cannot be
        // restored further down.
        inherited.alpha *= group->alpha;
        inherited.interactable = inherited.interactable && group->interactable;
    }
    const Image* image = EnabledComponent<Image>(object);
    const Text* text = EnabledComponent<Text>(object);
    if ((image != nullptr || text != nullptr) && inactive == hidden) {
        ViewItem item;
        item.object = &object;
        item.image = image;
        item.text = text;
        item.rect = SceneView::RectOf(object);
        item.scale = object.lossyScale();
        item.alpha = inherited.alpha;
        item.interactable = inherited.interactable;
        items.push_back(item);
    }
    // Children follow their parent's item, which makes them draw on top of it.
    for (GameObject* child : object.children()) {
        Visit(*child, inherited, items, hidden);
    }
}

std::vector<ViewItem> CollectItems(bool hidden) {
    std::vector<ViewItem> items;
    for (GameObject* root : Scene::Roots()) {
        Visit(*root, {}, items, hidden);
    }
    return items;
}

// FNV-1a over the bytes of each field in turn.
class Digester {
public:
    template <typename T>
    void Add(const T& value) {
        // Copies the raw bytes, so pointers count by address and not by what they point at.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        AddBytes(std::string_view(reinterpret_cast<const char*>(bytes), sizeof(T)));
    }
    void AddBytes(std::string_view bytes) {
        for (const char c : bytes) {
            // The cast keeps bytes from 0x80 up from being sign-extended into the high bits. The
            // product wraps modulo 2^64.
            m_value = (m_value ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    void Add(const Color& color) {
        Add(color.r);
        Add(color.g);
        Add(color.b);
        Add(color.a);
    }
    std::uint64_t Value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

void AddImage(Digester& digest, const Image& image) {
    digest.Add(image.sprite);
    digest.Add(image.color);
    digest.Add(image.material.get());
    if (image.material) {
        // The value can change while the material pointer stays the same, so it is digested too.
        digest.Add(image.material->GetFloat("_Saturation"));
    }
}

void AddText(Digester& digest, const GameObject& object, const Text& text) {
    digest.AddBytes(text.text);
    digest.Add(text.color);
    digest.Add(text.fontSize);
    digest.Add(text.align);
    digest.Add(text.richText);
    digest.Add(text.material.get());
    // The unscaled width. 200 at scale 0.5 and 100 at scale 1 give the same rectangle, and this
    // tells them apart.
    digest.Add(object.size().x);
    const auto* outline = object.GetComponent<Outline>();
    digest.Add(outline != nullptr && outline->enabled());
    if (outline != nullptr) {
        digest.Add(outline->color);
        digest.Add(outline->distance);
    }
}

}  // namespace

// The object's address is included, so digests compare only within one run of the program.
// `interactable` is left out: a change in it alone keeps the digest.
std::uint64_t SceneView::Digest(const ViewItem& item) {
    Digester digest;
    digest.Add(item.object);
    digest.Add(item.rect.centre.x);
    digest.Add(item.rect.centre.y);
    digest.Add(item.rect.size.x);
    digest.Add(item.rect.size.y);
    digest.Add(item.alpha);
    if (item.image != nullptr) {
        AddImage(digest, *item.image);
    }
    if (item.text != nullptr) {
        AddText(digest, *item.object, *item.text);
    }
    return digest.Value();
}

std::uint64_t SceneView::Fingerprint(const std::vector<ViewItem>& items) {
    Digester digest;
    for (const ViewItem& item : items) {
        // The order of the items counts, so swapping two that overlap changes the result.
        digest.Add(Digest(item));
    }
    return digest.Value();
}

// Edges count as inside, so a point on an edge shared by two rectangles lies in both.
bool DesignRect::Contains(Vec2 point) const {
    return point.x >= Left() && point.x <= Right() && point.y >= Bottom() && point.y <= Top();
}

// In a 200 x 100 rectangle centred at the origin, (50, 25) gives 150 / 200 = 0.75 and 25 / 100 =
// 0.25. A side of zero gives 0, and points outside are not clamped.
Vec2 DesignRect::Fraction(Vec2 point) const {
    const float u = size.x != 0 ? (point.x - Left()) / size.x : 0;
    const float v = size.y != 0 ? (Top() - point.y) / size.y : 0;
    return {u, v};
}

DesignRect SceneView::RectOf(const GameObject& object) {
    const Vec3 world = object.worldPosition();
    const float scale = object.lossyScale();
    // Only the position is converted from world units; the size is multiplied by the scale alone,
    // so 300 x 100 at scale 0.5 becomes 150 x 50.
    return {{world.x * kLayoutUnitsPerWorldUnit, world.y * kLayoutUnitsPerWorldUnit},
            {object.size().x * scale, object.size().y * scale}};
}

std::vector<ViewItem> SceneView::Collect() {
    return CollectItems(false);
}

std::vector<ViewItem> SceneView::CollectHidden() {
    return CollectItems(true);
}

}  // namespace engine::view
