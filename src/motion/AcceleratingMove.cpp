// Moves that cover a fixed share of the remaining way each frame, slowing near the target.
#include "motion/AcceleratingMove.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "motion/ListTween.h"
#include "motion/RoutineHost.h"

namespace hexmerge {

void AcceleratingMove::MoveOne(engine::GameObject* transform, engine::Vec3 targetPos, int /*speed*/,
                               CompleteCallback callback) {
    MoveOne(transform, targetPos, std::move(callback));
}

void AcceleratingMove::MoveOne(engine::GameObject* transform, engine::Vec3 targetPos,
                               CompleteCallback callback) {
    RoutineHost::Instance()->StartRoutine(Move(transform, targetPos, std::move(callback)));
}

void AcceleratingMove::MoveList(std::vector<engine::GameObject*> transformList,
                                engine::Vec3 targetPos, CompleteCallback callback) {
    // Gives each object its own copy of the one target, so both lists have the same length and the
    // pairwise variant drops nothing.
    std::vector<engine::Vec3> targetPosList(transformList.size(), targetPos);
    MoveList(std::move(transformList), std::move(targetPosList), std::move(callback));
}

void AcceleratingMove::MoveList(std::vector<engine::GameObject*> transformList,
                                std::vector<engine::Vec3> targetPosList,
                                CompleteCallback callback) {
    // A target list shorter than the object list moves only the objects that have a target.
    const std::size_t itemCount = std::min(transformList.size(), targetPosList.size());
    // itemCount has to be taken before the lists are moved into the starter. The starter owns them
    // because the list routine is what calls it.
    ListTween::Start(
        static_cast<int>(itemCount),
        [itemCount, transformList = std::move(transformList),
         targetPosList = std::move(targetPosList)](const std::shared_ptr<ListProgress>& progress) {
            for (std::size_t i = 0; i < itemCount; ++i) {
                // Each completion shares ownership of the progress counter, so the counter lives
                // until the last object has arrived, even though the moves end in different
                // frames.
                MoveOne(transformList[i], targetPosList[i],
                        [progress] { progress->ItemArrived(); });
            }
        },
        std::move(callback));
}

float AcceleratingMove::StepFraction(float deltaTime) {
    // A frame of 0.02 s gives 20 * 0.02 = 0.4 of the way. From 0.05 s on the result is 1;
    // uncapped, 0.1 s would give 2 and throw the object past its target.
    return std::min(kApproachRate * deltaTime, 1.0f);
}

engine::Routine AcceleratingMove::Move(engine::GameObject* transform, engine::Vec3 targetPos,
                                       CompleteCallback callback) {
    // The position is read afresh every frame, so a change made elsewhere is taken into account.
    // With steady 0.02 s frames, 10 units of distance shrink to 6, then 3.6, then 2.16. An object
    // already within kArriveDistance never waits for a frame.
    while (true) {
        const engine::Vec3 position = transform->worldPosition();
        const engine::Vec3 remaining = targetPos - position;
        if (remaining.Length() < kArriveDistance) {
            break;
        }
        transform->SetWorldPosition(position + remaining * StepFraction(engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
    transform->SetWorldPosition(targetPos);
    // The callback may stop this routine (a restart stops every routine); nothing may follow it.
    if (callback) {
        callback();
    }
}

}  // namespace hexmerge
