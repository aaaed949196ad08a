// Frame time from the real clock, with stalls cut short so animations do not jump.
#include "engine/window/FrameClock.h"

#include <SDL.h>

#include <algorithm>

namespace engine::window {

float FrameClock::Tick() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t last = m_last;
    m_last = now;
    if (last == 0) {
        return 1.0f / 60.0f;
    }
    const double seconds =
        static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    return std::min(static_cast<float>(seconds), m_cap);
}

}  // namespace engine::window
