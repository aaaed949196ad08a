#pragma once

#include <cstdint>

namespace engine::window {

// Frame time from the real clock. A stall (a dragged window, a slow disk) is cut to `cap`
// seconds so that animations resume where they were instead of jumping to their end.
class FrameClock {
public:
    explicit FrameClock(float cap = 0.1f) : m_cap(cap) {}
    // Seconds since the previous call, at most the cap; the first call answers one 60th.
    float Tick();

private:
    float m_cap;
    std::uint64_t m_last = 0;
};

}  // namespace engine::window
