#pragma once

#include <cstdint>

namespace hexmerge {

// The tuning constants, read once at start-up; every field is 0 until Init has run.
class Constants {
public:
    static Constants& Instance();
    // Drops the singleton; the next Instance() starts at 0 again (between test cases).
    static void ResetInstance();

    // Reads every constant from the constant table; throws ConfigError when one is missing or
    // malformed.
    void Init();

    std::int32_t m_step = 0;                // steps of a fresh game
    std::int32_t m_maxStep = 0;             // what every write of the step counter stores
    std::int64_t m_secondsPerStep = 0;      // seconds per step credited by the step clock
    float m_topBasicScoreFactor = 0.0f;     // table value in percent, kept as a factor
    std::int32_t m_scoreBonusPercent = 0;   // percent the score-coefficient item adds
    std::int32_t m_rescueSteps = 0;         // steps added by the no-step rescue
    std::int32_t m_watchTurnsPerWatch = 0;  // watch turns added by one watch
    std::int32_t m_refillTraps = 0;         // items granted by a refill of bar position 0
    std::int32_t m_refillWatches = 0;       // ... position 1
    std::int32_t m_refillBombs = 0;         // ... position 2
    std::int32_t m_refillRefreshes = 0;     // ... position 3

private:
    Constants() = default;
};

}  // namespace hexmerge
