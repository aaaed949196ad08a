#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The seedable uniform random source of the whole program.
class Random {
public:
    static Random& Instance();

    void Seed(std::uint32_t seed);
    // Seeds from the system's entropy source.
    void SeedFromSystem();

    // An integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // A float in [0, 1], both ends included.
    float Value();

private:
    std::mt19937 m_engine{5489u};
};

}  // namespace engine
