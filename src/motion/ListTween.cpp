// The routine shared by list tweens: start every item, wait until all arrive, call back.
#include "motion/ListTween.h"

#include <utility>

#include "motion/RoutineHost.h"

namespace hexmerge {

void ListTween::Start(int itemCount, StartItems startItems, CompleteCallback callback) {
    RoutineHost::Instance()->StartRoutine(
        Run(itemCount, std::move(startItems), std::move(callback)));
}

engine::Routine ListTween::Run(int itemCount, StartItems startItems, CompleteCallback callback) {
    auto progress = std::make_shared<ListProgress>();
    progress->m_listTotal = itemCount;
    progress->m_listDone = 0;
    // Items already at their target arrive inside this call, so an empty or settled list
    // completes within the caller's call.
    startItems(progress);
    while (!progress->AllArrived()) {
        co_await engine::NextFrame{};
    }
    // The callback may stop this routine (a restart stops every routine); nothing may follow it.
    if (callback) {
        callback();
    }
}

}  // namespace hexmerge
