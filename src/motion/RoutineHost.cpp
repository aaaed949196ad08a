// The one host of the game's timed routines, so a restart can stop them all at once.
#include "motion/RoutineHost.h"

#include "engine/scene/GameObject.h"

namespace hexmerge {

RoutineHost::~RoutineHost() {
    // The scene owns the host; once it is gone the next Instance() must build a fresh one.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

RoutineHost* RoutineHost::Instance() {
    if (s_instance == nullptr) {
        engine::GameObject* host = engine::GameObject::Create("CoroutineDriver");
        s_instance = host->AddComponent<RoutineHost>();
    }
    return s_instance;
}

void RoutineHost::StopAllCoroutines() {
    StopAllRoutines();
}

}  // namespace hexmerge
