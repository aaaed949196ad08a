#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace hexmerge {

// A move of world positions that covers the same distance every frame. The distance follows from
// the frame time when the move starts and stays fixed for the whole move.
class UniformMove {
public:
    using CompleteCallback = std::function<void(engine::GameObject* transform)>;
    // `surplus`: how many objects of the same list are still moving.
    using ListCallback = std::function<void(engine::GameObject* transform, int surplus)>;

    // World units per second of frame time at the start of the move.
    static constexpr float kSpeed = 10.0f;

    static void MoveOne(engine::GameObject* transform, engine::Vec3 beginPos,
                        engine::Vec3 targetPos, CompleteCallback callback = {});
    // The callback runs at every arrival. An empty list starts nothing and never calls back.
    static void MoveList(std::vector<engine::GameObject*> transformList,
                         std::vector<engine::Vec3> beginPosList,
                         std::vector<engine::Vec3> targetPosList, ListCallback callback = {});

private:
    static engine::Routine Move(engine::GameObject* transform, engine::Vec3 targetPos,
                                float moveDis, CompleteCallback callback);
};

}  // namespace hexmerge
