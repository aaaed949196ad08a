#pragma once

#include <memory>
#include <typeinfo>

#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class CloneMap;

// A behaviour or widget attached to a GameObject.
//
// Life cycle (driven by the scene and the frame loop):
//   Awake      once, when the component exists on an object that is active in the hierarchy
//              (at once when added to such an object, else at the object's first activation);
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after Awake too);
//   Start      once, in the start phase of the first frame in which it is enabled and active;
//   Update     once per frame while enabled and active, after every Start of that frame;
//              a component that does not override it is visited once and then no more, so an
//              override never calls this base version;
//   OnDisable  each time it stops being enabled or active; routines it hosts are stopped then.
class Component {
public:
    virtual ~Component();

    GameObject& gameObject() const { return *m_gameObject; }
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines hosted by this component (see Routine.h). Starting one on a component that is
    // not active and enabled starts nothing and answers 0.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Copying a template: every component makes a copy of itself, then the copy rewrites its
    // references to objects and components inside the copied subtree to point into the copy.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual void RemapReferences(const CloneMap& /*map*/) {}

protected:
    Component() = default;
    // Copies the settings of a component, not its attachment or its life-cycle state.
    Component(const Component& other) : m_enabled(other.m_enabled) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void OnDisable() {}

private:
    friend class GameObject;
    friend class Scene;
    void NotifyActivity();  // runs Awake/OnEnable/OnDisable as the effective state changed

    GameObject* m_gameObject = nullptr;
    std::size_t m_sequence = 0;  // attachment order: the order of Start and Update
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;  // OnEnable ran and OnDisable has not
};

// Gives a component class its copy operation from its copy constructor.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    ComponentOf() = default;
    ComponentOf(const ComponentOf&) = default;
};

}  // namespace engine
