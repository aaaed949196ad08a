#pragma once

#include <cstdint>

namespace engine {

// The frame clock. `deltaTime` is the time the last frame took, `time` the game time since start
// (the sum of all frame times), both in seconds. Only the frame loop advances it.
class Time {
public:
    static float deltaTime() { return s_deltaTime; }
    static double time() { return s_time; }
    static std::int64_t frameCount() { return s_frameCount; }

    // Called by the frame loop at the beginning of every frame.
    static void BeginFrame(float dt);
    // Back to the state before the first frame; `dt` is what deltaTime answers until then.
    static void Reset(float dt = 1.0f / 60.0f);

private:
    static inline float s_deltaTime = 1.0f / 60.0f;
    static inline double s_time = 0;
    static inline std::int64_t s_frameCount = 0;
};

}  // namespace engine
