#pragma once

#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace hexmerge {

// The score popup: "+" and the points, shown for one second where a merge scored. Labels are
// copies of a template and go back to a pool when they retire.
class ScorePopup : public engine::ComponentOf<ScorePopup> {
public:
    static constexpr double kShowSeconds = 1.0;
    // Labels shown on one spot while earlier ones are still there stack upwards by one label's
    // height (layout units), so "+40" and "+120" never print over each other.
    static constexpr float kStackStep = 84;

    ScorePopup() = default;
    ScorePopup(const ScorePopup& other);

    // The label template: an object with a child "Text" that carries a text widget.
    engine::GameObject* m_popupTemplate = nullptr;
    // The labels on screen, oldest first, and the game time at which each was shown.
    std::deque<engine::GameObject*> m_popupPool;
    std::deque<double> m_timeList;
    // Where each label on screen was asked to show, before stacking, and its place in the stack.
    struct Spot {
        engine::Vec3 position;
        int level = 0;
    };
    std::deque<Spot> m_spots;
    std::deque<engine::GameObject*> m_pool;

    void Play(int score, engine::Vec3 position);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // Retires at most one label a frame, the oldest, once its second is over.
    void Update() override;

private:
    engine::GameObject* TakeLabel();
    int StackLevelAt(engine::Vec3 position) const;
};

// Builds the popup component with its label template under `screen`.
ScorePopup* BuildScorePopup(engine::GameObject* screen);

}  // namespace hexmerge
