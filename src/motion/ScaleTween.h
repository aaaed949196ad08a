#pragma once

#include <functional>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace hexmerge {

// A change of an object's uniform local scale that covers a fixed share of the remaining way
// every frame, never leaving the range between its begin and target values.
class ScaleTween {
public:
    using CompleteCallback = std::function<void()>;

    static constexpr float kArriveDistance = 0.01f;
    static constexpr float kApproachRate = 20.0f;

    // Returns the handle of the change's routine, for Stop().
    static engine::RoutineHandle ChangeOne(engine::GameObject* transform, float begin, float target,
                                           CompleteCallback callback = {});
    // The callback runs once, after every object of the list has arrived.
    static void ChangeList(std::vector<engine::GameObject*> transformList, float begin,
                           float target, CompleteCallback callback = {});
    // Ends the change behind `handle`, leaving the scale where it is; it never calls back.
    // 0 and handles of finished changes are ignored.
    static void Stop(engine::RoutineHandle handle);

private:
    static engine::Routine Change(engine::GameObject* transform, float begin, float target,
                                  CompleteCallback callback);
};

}  // namespace hexmerge
