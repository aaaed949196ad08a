// Moving the keyboard focus with the arrow keys to the nearest point in that direction.
#include "engine/view/FocusNavigation.h"

#include <cmath>
#include <limits>

namespace engine::view {
namespace {
// Points further to the side than this many times their distance ahead are not "ahead".
constexpr float kConeWidth = 2.0f;
// Points closer ahead than this (layout units) count as level with the focus.
constexpr float kLevel = 1.0f;

bool IsVertical(Direction direction) {
    return direction == Direction::Up || direction == Direction::Down;
}

// Distance ahead of `from` in `direction`.
float Ahead(Vec2 from, Vec2 to, Direction direction) {
    switch (direction) {
        case Direction::Up:
            return to.y - from.y;
        case Direction::Down:
            return from.y - to.y;
        case Direction::Left:
            return from.x - to.x;
        case Direction::Right:
            return to.x - from.x;
    }
    return 0;
}

float Sideways(Vec2 point, bool vertical) {
    return vertical ? point.x : point.y;
}

}  // namespace

int FocusNavigation::Move(const std::vector<Vec2>& points, int current, Direction direction) {
    if (current < 0 || current >= static_cast<int>(points.size())) {
        return -1;
    }
    const Vec2 from = points[current];
    const bool vertical = IsVertical(direction);
    if (!m_reference || m_vertical != vertical) {
        m_reference = Sideways(from, vertical);
        m_vertical = vertical;
    }
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const float ahead = Ahead(from, points[i], direction);
        const float side = std::fabs(Sideways(points[i], vertical) - Sideways(from, vertical));
        if (i == current || ahead < kLevel || side > ahead * kConeWidth) {
            continue;
        }
        const float score = ahead + std::fabs(Sideways(points[i], vertical) - *m_reference);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace engine::view
