/*
 * Passes seeding on to one process-wide RandomSource, which starts from the same fixed state until
 * seeded.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

Random& Random::Instance() {
    static Random s_instance;
    return s_instance;
}

void Random::Seed(std::uint32_t seed) {
    m_source.Seed(seed);
}

void Random::SeedFromSystem() {
    std::random_device device;
    m_source.Seed(device());
}

}  // namespace engine
