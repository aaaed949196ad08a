#pragma once

#include <cstdint>

#include "engine/core/RandomSource.h"

namespace engine {

// The seedable uniform random source of the whole program.
class Random {
public:
    static Random& Instance();

    void Seed(std::uint32_t seed);
    // Seeds from the system's entropy source.
    void SeedFromSystem();

    // An integer in [min, max); min when max <= min.
    int Range(int min, int max) { return m_source.Range(min, max); }
    // A float in [0, 1], both ends included.
    float Value() { return m_source.Value(); }

    // The state itself, for code that carries on a game's draws elsewhere.
    RandomSource& Source() { return m_source; }

private:
    RandomSource m_source;
};

}  // namespace engine
