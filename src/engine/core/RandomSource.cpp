#include "engine/core/RandomSource.h"

#include <istream>
#include <ostream>

namespace engine {

namespace {

// A uniform draw in [0, span) by rejection, so that the same seed gives the same numbers with any
// standard library (std::uniform_int_distribution's algorithm is not specified).
std::uint64_t DrawBelow(std::mt19937& engine, std::uint64_t span) {
    constexpr std::uint64_t kOutcomes = std::uint64_t{1} << 32;
    const std::uint64_t limit = kOutcomes - kOutcomes % span;
    std::uint64_t draw = engine();
    while (draw >= limit) {
        draw = engine();
    }
    return draw % span;
}

}  // namespace

int RandomSource::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(DrawBelow(m_engine, span)));
}

float RandomSource::Value() {
    // 2^24 + 1 equally likely steps: each one is exact in a float and both 0 and 1 can come out.
    constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;
    return static_cast<float>(DrawBelow(m_engine, kSteps + 1)) / static_cast<float>(kSteps);
}

std::ostream& operator<<(std::ostream& out, const RandomSource& source) {
    return out << source.m_engine;
}

std::istream& operator>>(std::istream& in, RandomSource& source) {
    std::mt19937 engine;
    if (in >> engine) {
        source.m_engine = engine;
    }
    return in;
}

}  // namespace engine
