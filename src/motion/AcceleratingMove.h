#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace hexmerge {

// A move of world positions that covers a fixed share of the remaining way every frame: quick at
// first, slowing down near the target.
class AcceleratingMove {
public:
    using CompleteCallback = std::function<void()>;

    // Below this distance (world units) a move snaps to its target and ends.
    static constexpr float kArriveDistance = 0.01f;
    // Share of the remaining way covered per second of frame time.
    static constexpr float kApproachRate = 20.0f;

    // `speed` is kept for the callers that pass one; the move ignores it.
    static void MoveOne(engine::GameObject* transform, engine::Vec3 targetPos, int speed,
                        CompleteCallback callback = {});
    static void MoveOne(engine::GameObject* transform, engine::Vec3 targetPos,
                        CompleteCallback callback = {});
    // The callback runs once, after every object of the list has arrived.
    static void MoveList(std::vector<engine::GameObject*> transformList, engine::Vec3 targetPos,
                         CompleteCallback callback = {});
    static void MoveList(std::vector<engine::GameObject*> transformList,
                         std::vector<engine::Vec3> targetPosList, CompleteCallback callback = {});

    // The share of the remaining way covered in a frame of `deltaTime` seconds. Capped at the
    // whole way so that long frames land on the target instead of overshooting it.
    static float StepFraction(float deltaTime);

private:
    static engine::Routine Move(engine::GameObject* transform, engine::Vec3 targetPos,
                                CompleteCallback callback);
};

}  // namespace hexmerge
