#pragma once

#include <functional>
#include <memory>

#include "engine/routine/Routine.h"

namespace hexmerge {

// How far one list move has come. Each list move owns its own pair, so list moves of the same
// tween class may overlap without disturbing each other's completion.
struct ListProgress {
    int m_listTotal = 0;
    int m_listDone = 0;

    bool AllArrived() const { return m_listDone == m_listTotal; }
    void ItemArrived() { ++m_listDone; }
};

// The list routine shared by the list variants of the proportional move and the scale change:
// its first step starts every item, then it waits until all of them arrived and calls back.
class ListTween {
public:
    using CompleteCallback = std::function<void()>;
    // Starts one single tween per item; each item's completion must call progress->ItemArrived().
    using StartItems = std::function<void(const std::shared_ptr<ListProgress>& progress)>;

    static void Start(int itemCount, StartItems startItems, CompleteCallback callback);

private:
    static engine::Routine Run(int itemCount, StartItems startItems, CompleteCallback callback);
};

}  // namespace hexmerge
