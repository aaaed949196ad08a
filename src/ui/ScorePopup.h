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

    ScorePopup() = default;
    ScorePopup(const ScorePopup& other);

    // The label template: an object with a child "Text" that carries a text widget.
    engine::GameObject* m_popupTemplate = nullptr;
    // The labels on screen, oldest first, and the game time at which each was shown.
    std::deque<engine::GameObject*> m_popupPool;
    std::deque<double> m_timeList;
    std::deque<engine::GameObject*> m_pool;

    void Play(int score, engine::Vec3 position);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // Retires at most one label a frame, the oldest, once its second is over.
    void Update() override;

private:
    engine::GameObject* TakeLabel();
};

// Builds the popup component with its label template under `screen`.
ScorePopup* BuildScorePopup(engine::GameObject* screen);

}  // namespace hexmerge
