// Finds the areas of the window that must be drawn again after a frame's changes.
#include "engine/window/DamageTracker.h"

#include <algorithm>

namespace engine::window {
namespace {

// Linear filtering reaches a pixel beyond a picture's edge.
constexpr int kBleed = 2;
// Areas closer than this are drawn as one: a few more pixels cost less than another pass.
constexpr int kJoinDistance = 16;
// With more areas than this, one rectangle around them all is drawn instead.
constexpr std::size_t kMaxAreas = 12;
// Above this share of the window, drawing it whole is as cheap.
constexpr double kWholeShare = 0.6;

PixelRect Grow(PixelRect r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

PixelRect Union(PixelRect a, PixelRect b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// The gap is tested on both axes, and overlapping areas pass as well. An area ending at x 10 is
// near one starting at x 26, but not one starting at 27.
bool Near(PixelRect a, PixelRect b) {
    return a.x <= b.x + b.w + kJoinDistance && b.x <= a.x + a.w + kJoinDistance &&
           a.y <= b.y + b.h + kJoinDistance && b.y <= a.y + a.h + kJoinDistance;
}

// Within the window; an empty rectangle when nothing is left.
PixelRect Clip(PixelRect r, int width, int height) {
    const int left = std::max(r.x, 0);
    const int top = std::max(r.y, 0);
    const int right = std::min(r.x + r.w, width);
    const int bottom = std::min(r.y + r.h, height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

// Starts over after each join, because the grown area may now be near one that was already passed.
// It ends because each join leaves one area fewer, and then no two areas are near each other.
void Join(std::vector<PixelRect>& areas) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                if (Near(areas[i], areas[j])) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

std::vector<PixelRect> DamageTracker::Update(const std::vector<Footprint>& frame, int width,
                                             int height, bool full) {
    std::vector<PixelRect> areas;
    std::unordered_map<const void*, Footprint> current;
    current.reserve(frame.size());
    for (const Footprint& print : frame) {
        // One footprint is kept per id, so an id repeated within a frame leaves its last one for
        // the next comparison.
        current[print.id] = print;
        auto it = m_last.find(print.id);
        if (it == m_last.end()) {
            areas.push_back(print.bounds);
        } else if (!(it->second.bounds == print.bounds) || it->second.digest != print.digest) {
            // The old place must be drawn again to uncover what lay behind the object, the new one
            // to show it.
            areas.push_back(it->second.bounds);
            areas.push_back(print.bounds);
        }
    }
    // Objects gone since the last frame leave their old place to be drawn over.
    for (const auto& [id, print] : m_last) {
        if (current.count(id) == 0) {
            areas.push_back(print.bounds);
        }
    }
    // Stored before the early return below, so that a full frame also becomes the one the next
    // call compares with.
    m_last = std::move(current);

    const PixelRect window{0, 0, width, height};
    if (full) {
        return {window};
    }
    std::vector<PixelRect> clipped;
    for (const PixelRect& area : areas) {
        // Grown before clipping, so the extra pixels cannot reach outside the window. An area
        // wholly outside comes back with width 0 and is dropped.
        const PixelRect r = Clip(Grow(area, kBleed), width, height);
        if (r.w > 0) {
            clipped.push_back(r);
        }
    }
    Join(clipped);
    if (clipped.size() > kMaxAreas) {
        PixelRect all = clipped.front();
        for (const PixelRect& r : clipped) {
            all = Union(all, r);
        }
        clipped = {all};
    }
    // Joined areas do not overlap, so no pixel is counted twice. In a window of 1000 by 500 the
    // limit is 300000 pixels: one area of 800 by 400 has 320000 and turns into the whole window.
    double covered = 0;
    for (const PixelRect& r : clipped) {
        covered += static_cast<double>(r.w) * r.h;
    }
    if (covered > kWholeShare * width * height) {
        return {window};
    }
    return clipped;
}

}  // namespace engine::window
