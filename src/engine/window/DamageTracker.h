#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::window {

// A rectangle of window pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One drawn object in a frame: where its pixels go and a digest of how it looks.
struct Footprint {
    const void* id = nullptr;
    PixelRect bounds;
    std::uint64_t digest = 0;
};

// Finds the parts of the window that must be drawn again, for a renderer whose frame stays in
// place between frames (the software one): the old and new places of every object that moved,
// changed, came or went. Nearby areas are joined; when the areas are many or cover most of the
// window, the whole window is answered.
class DamageTracker {
public:
    // Compares the frame with the previous one and keeps it for the next call. Empty: nothing
    // changed. `full`: the window must be drawn whole whatever changed.
    std::vector<PixelRect> Update(const std::vector<Footprint>& frame, int width, int height,
                                  bool full);

private:
    std::unordered_map<const void*, Footprint> m_last;
};

}  // namespace engine::window
