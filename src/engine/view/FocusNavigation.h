#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::view {

enum class Direction { Up, Down, Left, Right };

// Moves a keyboard focus between points on the screen (design coordinates, y up) with the arrow
// keys. A move goes to the nearest point ahead, within a wide cone, weighing the sideways offset
// as much as the distance ahead. The sideways reference is kept over a run of moves along one
// axis, so that going up and down a staggered grid (a hex board) stays in its column instead of
// drifting to one side.
class FocusNavigation {
public:
    // The index of the point to move to from `points[current]`, or -1 when nothing lies ahead.
    int Move(const std::vector<Vec2>& points, int current, Direction direction);
    // Forgets the kept sideways reference (after the focus jumped by other means).
    void Forget() { m_reference.reset(); }

private:
    std::optional<float> m_reference;  // sideways coordinate of the current run
    bool m_vertical = false;           // the axis of that run
};

}  // namespace engine::view
