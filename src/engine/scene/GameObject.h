#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A node of the scene tree. Objects belong to the scene (or to their parent) and live until the
// scene is reset; the game never destroys them.
//
// Placement: `localPosition` is the anchored position in layout units, measured from the anchor
// point of the parent's rectangle (`anchor` in 0..1 of the parent's size, centre by default) to
// this object's centre; `localScale` is uniform. World positions are in world units (192 layout
// units each) with the origin at the centre of the screen, y upward.
class GameObject {
public:
    // Creates an object under `parent` (a scene root when null), active, at the parent's anchor.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Copies `source` with its whole subtree under `parent`, at the source's local placement.
    // References inside the copied subtree point into the copy; references to outside stay.
    static GameObject* Instantiate(const GameObject& source, GameObject* parent);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    GameObject* parent() const { return m_parent; }
    // Moves the object under `parent` (a root when null) as its last child, keeping its local
    // placement.
    void SetParent(GameObject* parent);
    int childCount() const { return static_cast<int>(m_children.size()); }
    GameObject* child(int index) const { return m_children[index]; }
    const std::vector<GameObject*>& children() const { return m_children; }
    // The first direct child with that name, or null.
    GameObject* FindChild(const std::string& name) const;
    // Later siblings draw on top of earlier ones.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (GameObject* c : m_children) {
            if (T* t = c->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Placement.
    Vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position) { m_localPosition = position; }
    Vec2 anchoredPosition() const { return {m_localPosition.x, m_localPosition.y}; }
    void SetAnchoredPosition(Vec2 position) {
        m_localPosition.x = position.x;
        m_localPosition.y = position.y;
    }
    Vec2 anchor() const { return m_anchor; }
    void SetAnchor(Vec2 anchor) { m_anchor = anchor; }
    // Size of the object's rectangle in layout units (the root's parent is the 1080 x 1920 screen).
    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }
    float localScale() const { return m_localScale; }
    void SetLocalScale(float scale) { m_localScale = scale; }
    float lossyScale() const;
    Vec3 worldPosition() const;
    void SetWorldPosition(Vec3 position);

private:
    friend class Scene;
    friend class CloneMap;
    explicit GameObject(std::string name) : m_name(std::move(name)) {}
    void Attach(std::unique_ptr<Component> component);
    void RefreshActivity();
    Vec3 AnchorWorldPosition() const;
    std::vector<GameObject*>& Siblings() const;  // world position of this object's anchor point
    static GameObject* CopyStructure(const GameObject& source, GameObject* parent, CloneMap& map);

    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;  // owned by the scene
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPosition{};
    Vec2 m_anchor{0.5f, 0.5f};
    Vec2 m_size{100, 100};
    float m_localScale = 1;
};

// Maps the objects and components of a copied subtree to their copies.
class CloneMap {
public:
    GameObject* Map(GameObject* object) const;
    template <typename T>
    T* Map(T* component) const {
        return static_cast<T*>(MapComponent(component));
    }

private:
    friend class GameObject;
    Component* MapComponent(Component* component) const;
    std::unordered_map<const GameObject*, GameObject*> m_objects;
    std::unordered_map<const Component*, Component*> m_components;
};

// The scene: every object, roots in creation order.
class Scene {
public:
    static const std::vector<GameObject*>& Roots();
    // The start and update phases of one frame. The start phase answers how many components it
    // started.
    static std::size_t RunStartPhase();
    static void RunUpdatePhase();
    static std::size_t ObjectCount();
    // Destroys every object; used between test cases and at shutdown.
    static void Reset();

private:
    friend class Component;
    friend class GameObject;
    // Gives a new component its place in the order of Start and Update.
    static void Register(Component* component);
    // Puts a component that starts now among those to update.
    static void MarkStarted(Component* component);
    // A component became active and enabled before its Start ran.
    static void MarkReadyToStart(Component* component);
    // The base Update ran: the component's class has no Update of its own.
    static void MarkIdleUpdate(Component* component);
    // Orders the heap of components ready to start: the earliest attached on top.
    static bool AttachedLater(const Component* a, const Component* b);
};

}  // namespace engine
