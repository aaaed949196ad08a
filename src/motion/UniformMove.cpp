// Moves of world positions that cover the same distance every frame.
#include "motion/UniformMove.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "motion/ListTween.h"
#include "motion/RoutineHost.h"

namespace hexmerge {

void UniformMove::MoveOne(engine::GameObject* transform, engine::Vec3 beginPos,
                          engine::Vec3 targetPos, CompleteCallback callback) {
    const float moveDis = kSpeed * engine::Time::deltaTime();
    transform->SetWorldPosition(beginPos);
    RoutineHost::Instance()->StartRoutine(Move(transform, targetPos, moveDis, std::move(callback)));
}

void UniformMove::MoveList(std::vector<engine::GameObject*> transformList,
                           std::vector<engine::Vec3> beginPosList,
                           std::vector<engine::Vec3> targetPosList, ListCallback callback) {
    const std::size_t itemCount =
        std::min({transformList.size(), beginPosList.size(), targetPosList.size()});
    auto progress = std::make_shared<ListProgress>();
    progress->m_listTotal = static_cast<int>(itemCount);
    progress->m_listDone = 0;
    for (std::size_t i = 0; i < itemCount; ++i) {
        MoveOne(transformList[i], beginPosList[i], targetPosList[i],
                [progress, callback](engine::GameObject* arrived) {
                    progress->ItemArrived();
                    if (callback) {
                        callback(arrived, progress->m_listTotal - progress->m_listDone);
                    }
                });
    }
}

engine::Routine UniformMove::Move(engine::GameObject* transform, engine::Vec3 targetPos,
                                  float moveDis, CompleteCallback callback) {
    while (true) {
        const engine::Vec3 position = transform->worldPosition();
        const engine::Vec3 remaining = targetPos - position;
        const float distance = remaining.Length();
        // Standing exactly on the target counts as arrived too: a move started in a frame of no
        // time has a zero step and would otherwise divide by a zero distance.
        if (distance < moveDis || distance == 0.0f) {
            break;
        }
        transform->SetWorldPosition(position + remaining * (moveDis / distance));
        co_await engine::NextFrame{};
    }
    transform->SetWorldPosition(targetPos);
    // The callback may stop this routine (a restart stops every routine); nothing may follow it.
    if (callback) {
        callback(transform);
    }
}

}  // namespace hexmerge
