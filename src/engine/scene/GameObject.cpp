// The scene tree: objects, parents and siblings, world positions, copies, start and update.
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/routine/Routine.h"

namespace engine {
namespace {

struct SceneState {
    std::vector<std::unique_ptr<GameObject>> objects;  // every object, owned here
    std::vector<GameObject*> roots;
    std::size_t attached = 0;  // components attached so far: the next one's sequence
    // Components that became active and enabled before they started: a heap by attachment
    // order, so a frame starts only those and not every component of the scene.
    std::vector<Component*> readyToStart;
    // Started components that may have an Update of their own, in attachment order; one whose
    // class has none leaves the list at its first Update.
    std::vector<Component*> updating;
    Component* idleUpdate = nullptr;  // the component whose base Update just ran
    // The copies an activity walk goes over, one above the other as walks nest (see
    // RefreshActivity): kept between walks, so a walk allocates nothing.
    std::vector<Component*> walkedComponents;
    std::vector<GameObject*> walkedChildren;
};

// A copy of `items` pushed on `stack`, popped again when it goes.
template <typename T>
class StackedCopy {
public:
    template <typename Range, typename Get>
    StackedCopy(std::vector<T*>& stack, const Range& items, Get get)
        : m_stack(stack), m_from(stack.size()) {
        for (const auto& item : items) {
            m_stack.push_back(get(item));
        }
        m_to = m_stack.size();
    }
    ~StackedCopy() { m_stack.resize(m_from); }
    StackedCopy(const StackedCopy&) = delete;
    StackedCopy& operator=(const StackedCopy&) = delete;

    // Indexed, not iterated: walks nested meanwhile may move the stack.
    std::size_t size() const { return m_to - m_from; }
    T* operator[](std::size_t i) const { return m_stack[m_from + i]; }

private:
    std::vector<T*>& m_stack;
    std::size_t m_from;
    std::size_t m_to = 0;
};

SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    SceneState& state = State();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    state.objects.push_back(std::move(object));
    raw->m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(raw);
    } else {
        state.roots.push_back(raw);
    }
    raw->m_activeInHierarchy = parent == nullptr || parent->m_activeInHierarchy;
    return raw;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    Scene::Register(raw);
    raw->NotifyActivity();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    RefreshActivity();
}

void GameObject::RefreshActivity() {
    const bool now = m_activeSelf && (m_parent == nullptr || m_parent->m_activeInHierarchy);
    if (now == m_activeInHierarchy) {
        return;
    }
    m_activeInHierarchy = now;
    // Copies: a life-cycle call may add components or children.
    SceneState& state = State();
    const StackedCopy<Component> components(state.walkedComponents, m_components,
                                            [](const auto& c) { return c.get(); });
    for (std::size_t i = 0; i < components.size(); ++i) {
        components[i]->NotifyActivity();
    }
    const StackedCopy<GameObject> children(state.walkedChildren, m_children,
                                           [](GameObject* child) { return child; });
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->RefreshActivity();
    }
}

std::vector<GameObject*>& GameObject::Siblings() const {
    return m_parent != nullptr ? m_parent->m_children : State().roots;
}

void GameObject::SetParent(GameObject* parent) {
    SceneState& state = State();
    for (GameObject* p = parent; p != nullptr; p = p->m_parent) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    auto& oldSiblings = m_parent != nullptr ? m_parent->m_children : state.roots;
    std::erase(oldSiblings, this);
    m_parent = parent;
    auto& newSiblings = parent != nullptr ? parent->m_children : state.roots;
    newSiblings.push_back(this);
    RefreshActivity();
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

float GameObject::lossyScale() const {
    float scale = m_localScale;
    for (const GameObject* p = m_parent; p != nullptr; p = p->m_parent) {
        scale *= p->m_localScale;
    }
    return scale;
}

Vec3 GameObject::AnchorWorldPosition() const {
    const Vec2 parentSize =
        m_parent != nullptr ? m_parent->m_size : Vec2{kLayoutWidth, kLayoutHeight};
    const Vec3 offset{(m_anchor.x - 0.5f) * parentSize.x, (m_anchor.y - 0.5f) * parentSize.y, 0};
    if (m_parent == nullptr) {
        return offset / kLayoutUnitsPerWorldUnit;
    }
    return m_parent->worldPosition() + offset * (m_parent->lossyScale() / kLayoutUnitsPerWorldUnit);
}

Vec3 GameObject::worldPosition() const {
    const float parentScale = m_parent != nullptr ? m_parent->lossyScale() : 1.0f;
    return AnchorWorldPosition() + m_localPosition * (parentScale / kLayoutUnitsPerWorldUnit);
}

void GameObject::SetWorldPosition(Vec3 position) {
    float parentScale = m_parent != nullptr ? m_parent->lossyScale() : 1.0f;
    if (parentScale == 0) {
        parentScale = 1;  // a parent shrunk to nothing: any local position is right
    }
    m_localPosition = (position - AnchorWorldPosition()) * (kLayoutUnitsPerWorldUnit / parentScale);
}

GameObject* GameObject::CopyStructure(const GameObject& source, GameObject* parent, CloneMap& map) {
    SceneState& state = State();
    std::unique_ptr<GameObject> object(new GameObject(source.m_name));
    GameObject* copy = object.get();
    state.objects.push_back(std::move(object));
    copy->m_activeSelf = source.m_activeSelf;
    copy->m_activeInHierarchy = false;
    copy->m_parent = parent;
    copy->m_localPosition = source.m_localPosition;
    copy->m_anchor = source.m_anchor;
    copy->m_size = source.m_size;
    copy->m_localScale = source.m_localScale;
    map.m_objects[&source] = copy;
    for (const GameObject* child : source.m_children) {
        copy->m_children.push_back(CopyStructure(*child, copy, map));
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& source, GameObject* parent) {
    SceneState& state = State();
    CloneMap map;
    GameObject* copy = CopyStructure(source, parent, map);

    // Components are copied first, then remapped, then woken, so that every Awake sees a
    // complete copy whose references already point into it.
    std::vector<Component*> copies;
    std::vector<std::pair<const GameObject*, GameObject*>> order;
    auto collect = [&order, &map](auto&& self, const GameObject& o) -> void {
        order.emplace_back(&o, map.m_objects.at(&o));
        for (const GameObject* child : o.m_children) {
            self(self, *child);
        }
    };
    collect(collect, source);
    for (auto& [original, copied] : order) {
        for (const auto& component : original->m_components) {
            std::unique_ptr<Component> clone = component->CloneComponent();
            clone->m_gameObject = copied;
            map.m_components[component.get()] = clone.get();
            copies.push_back(clone.get());
            copied->m_components.push_back(std::move(clone));
        }
    }
    for (Component* c : copies) {
        c->RemapReferences(map);
    }
    for (Component* c : copies) {
        Scene::Register(c);
    }
    if (parent != nullptr) {
        parent->m_children.push_back(copy);
    } else {
        state.roots.push_back(copy);
    }
    copy->RefreshActivity();
    return copy;
}

GameObject* CloneMap::Map(GameObject* object) const {
    auto it = m_objects.find(object);
    return it != m_objects.end() ? it->second : object;
}

Component* CloneMap::MapComponent(Component* component) const {
    auto it = m_components.find(component);
    return it != m_components.end() ? it->second : component;
}

const std::vector<GameObject*>& Scene::Roots() {
    return State().roots;
}

bool Scene::AttachedLater(const Component* a, const Component* b) {
    return a->m_sequence > b->m_sequence;
}

void Scene::Register(Component* component) {
    SceneState& state = State();
    component->m_sequence = state.attached++;
}

void Scene::MarkStarted(Component* component) {
    auto& updating = State().updating;
    const auto place = std::upper_bound(
        updating.begin(), updating.end(), component,
        [](const Component* a, const Component* b) { return a->m_sequence < b->m_sequence; });
    updating.insert(place, component);
}

void Scene::MarkReadyToStart(Component* component) {
    auto& ready = State().readyToStart;
    ready.push_back(component);
    std::push_heap(ready.begin(), ready.end(), AttachedLater);
}

void Scene::MarkIdleUpdate(Component* component) {
    State().idleUpdate = component;
}

// Starts, in attachment order, every component that is active and enabled and has not started,
// as one pass over all components would: one that becomes ready during the phase starts in it
// when it comes later in that order than the one starting now, else in the next frame.
std::size_t Scene::RunStartPhase() {
    auto& ready = State().readyToStart;
    std::size_t started = 0;
    std::vector<Component*> passed;
    std::size_t cursor = 0;
    while (!ready.empty()) {
        std::pop_heap(ready.begin(), ready.end(), AttachedLater);
        Component* c = ready.back();
        ready.pop_back();
        if (c->m_sequence < cursor) {
            passed.push_back(c);
            continue;
        }
        cursor = c->m_sequence + 1;
        // One that is no longer live comes back when it is live again.
        if (!c->m_started && c->m_live) {
            c->m_started = true;
            MarkStarted(c);
            c->Start();
            ++started;
        }
    }
    for (Component* c : passed) {
        MarkReadyToStart(c);
    }
    return started;
}

void Scene::RunUpdatePhase() {
    SceneState& state = State();
    auto& updating = state.updating;
    const std::size_t count = updating.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updating[i];
        bool idle = false;
        if (c->m_live) {
            state.idleUpdate = nullptr;
            c->Update();
            idle = state.idleUpdate == c;
        }
        if (!idle) {
            updating[kept++] = c;
        }
    }
    updating.erase(updating.begin() + static_cast<std::ptrdiff_t>(kept),
                   updating.begin() + static_cast<std::ptrdiff_t>(count));
}

std::size_t Scene::ObjectCount() {
    return State().objects.size();
}

void Scene::Reset() {
    SceneState& state = State();
    state.readyToStart.clear();
    state.updating.clear();
    state.idleUpdate = nullptr;
    state.roots.clear();
    // Destroy components before objects so no component outlives the object it points to.
    for (auto& object : state.objects) {
        object->m_components.clear();
    }
    state.objects.clear();
}

}  // namespace engine
