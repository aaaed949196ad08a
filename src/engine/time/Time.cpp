// The frame clock: the time of the last frame and the game time since start.
#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float dt) {
    s_deltaTime = dt;
    s_time += dt;
    ++s_frameCount;
}

void Time::Reset(float dt) {
    s_deltaTime = dt;
    s_time = 0;
    s_frameCount = 0;
}

}  // namespace engine
