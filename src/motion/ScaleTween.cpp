// Changes of an object's scale that close a fixed share of the remaining gap each frame.
#include "motion/ScaleTween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "motion/ListTween.h"
#include "motion/RoutineHost.h"

namespace hexmerge {

engine::RoutineHandle ScaleTween::ChangeOne(engine::GameObject* transform, float begin,
                                            float target, CompleteCallback callback) {
    return RoutineHost::Instance()->StartRoutine(
        Change(transform, begin, target, std::move(callback)));
}

void ScaleTween::ChangeList(std::vector<engine::GameObject*> transformList, float begin,
                            float target, CompleteCallback callback) {
    const int itemCount = static_cast<int>(transformList.size());
    ListTween::Start(
        itemCount,
        [transformList = std::move(transformList), begin,
         target](const std::shared_ptr<ListProgress>& progress) {
            for (engine::GameObject* transform : transformList) {
                ChangeOne(transform, begin, target, [progress] { progress->ItemArrived(); });
            }
        },
        std::move(callback));
}

void ScaleTween::Stop(engine::RoutineHandle handle) {
    // Without a host there is no change left to stop, and stopping must not create one.
    if (handle == 0 || RoutineHost::s_instance == nullptr) {
        return;
    }
    RoutineHost::s_instance->StopRoutine(handle);
}

engine::Routine ScaleTween::Change(engine::GameObject* transform, float begin, float target,
                                   CompleteCallback callback) {
    const float low = std::min(begin, target);
    const float high = std::max(begin, target);
    float nowScale = begin;
    transform->SetLocalScale(nowScale);
    while (std::fabs(nowScale - target) >= kArriveDistance) {
        nowScale += engine::Time::deltaTime() * (target - nowScale) * kApproachRate;
        nowScale = std::clamp(nowScale, low, high);
        transform->SetLocalScale(nowScale);
        co_await engine::NextFrame{};
    }
    transform->SetLocalScale(target);
    // The callback may stop this routine (a restart stops every routine); nothing may follow it.
    if (callback) {
        callback();
    }
}

}  // namespace hexmerge
