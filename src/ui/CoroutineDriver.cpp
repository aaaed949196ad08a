#include "ui/CoroutineDriver.h"

#include "engine/scene/GameObject.h"

namespace hexmerge {

CoroutineDriver::~CoroutineDriver() {
    // The scene owns the host; once it is gone the next Instance() must build a fresh one.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

CoroutineDriver* CoroutineDriver::Instance() {
    if (s_instance == nullptr) {
        engine::GameObject* host = engine::GameObject::Create("CoroutineDriver");
        s_instance = host->AddComponent<CoroutineDriver>();
    }
    return s_instance;
}

void CoroutineDriver::StopAllCoroutines() {
    StopAllRoutines();
}

}  // namespace hexmerge
