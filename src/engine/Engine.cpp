// The frame loop: clock, input, starts, updates, routines and drawing, and the full reset.
#include "engine/Engine.h"

#include "engine/ads/AdClient.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
FrontEnd* s_frontEnd = nullptr;
}

void Engine::RunFrame(float dt) {
    Time::BeginFrame(dt);
    if (s_frontEnd != nullptr) {
        s_frontEnd->DispatchInput();
    }
    Scene::RunStartPhase();
    Scene::RunUpdatePhase();
    RoutineScheduler::ResumeAll();
    if (s_frontEnd != nullptr) {
        s_frontEnd->Draw();
    }
}

void Engine::FinishStarts() {
    // Each pass starts at least one component, and a Start activates finitely many objects, so
    // this ends; the bound only guards against a Start that keeps creating components.
    constexpr int kPassLimit = 1000;
    for (int pass = 0; pass < kPassLimit && Scene::RunStartPhase() > 0; ++pass) {
    }
}

void Engine::SetFrontEnd(FrontEnd* frontEnd) {
    s_frontEnd = frontEnd;
}

void Engine::ResetAll() {
    RoutineScheduler::Reset();
    Scene::Reset();
    Audio::Reset();
    Resources::Instance().ClearCache();
    Log::Instance().Reset();
    AdClient::Instance().Reset();
    Time::Reset();
}

}  // namespace engine
