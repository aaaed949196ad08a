// The base of behaviours and widgets: enabling, activity and the routines they start.
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() {
    // The scheduler knows the host only by address, so routines left behind would be resumed for a
    // destroyed component.
    RoutineScheduler::StopAll(this);
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // Before attachment only the flag changes; GameObject::Attach calls NotifyActivity later.
    if (m_gameObject != nullptr) {
        NotifyActivity();
    }
}

bool Component::isActiveAndEnabled() const {
    return m_gameObject != nullptr && m_enabled && m_gameObject->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Error("a routine cannot start on the inactive object " +
                   (m_gameObject != nullptr ? m_gameObject->name() : std::string("(none)")));
        // The unstarted coroutine is destroyed along with the parameter.
        return 0;
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Stop(handle);
}

void Component::StopAllRoutines() {
    RoutineScheduler::StopAll(this);
}

void Component::Update() {
    // RunUpdatePhase sees this mark and drops the component from its update list.
    Scene::MarkIdleUpdate(this);
}

void Component::NotifyActivity() {
    const bool objectActive = m_gameObject->activeInHierarchy();
    if (objectActive && !m_awoken) {
        // Set before the call, so a nested notification cannot run Awake twice.
        m_awoken = true;
        Awake();
    }
    // Activity is read again because Awake may have deactivated the object.
    const bool shouldBeLive = m_enabled && m_gameObject->activeInHierarchy();
    if (shouldBeLive && !m_live) {
        m_live = true;
        if (!m_started) {
            // If it goes inactive before the start phase, it is dropped there and queued again
            // here when next live.
            Scene::MarkReadyToStart(this);
        }
        OnEnable();
    } else if (!shouldBeLive && m_live) {
        m_live = false;
        if (!m_gameObject->activeInHierarchy()) {
            // A deactivated host ends its routines; a merely disabled component keeps them.
            StopAllRoutines();
        }
        OnDisable();
    }
}

}  // namespace engine
