#pragma once

#include <cstdint>
#include <iosfwd>
#include <random>

namespace engine {

// A seedable uniform random source that is a plain value: copying it copies its whole state, so
// a copy draws the same numbers as the original from then on. The draws are defined by this class
// alone (not by the standard library's distributions), so a seed gives the same numbers on every
// build.
class RandomSource {
public:
    RandomSource() = default;
    explicit RandomSource(std::uint32_t seed) : m_engine(seed) {}

    void Seed(std::uint32_t seed) { m_engine.seed(seed); }

    // An integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // A float in [0, 1], both ends included.
    float Value();

    friend bool operator==(const RandomSource&, const RandomSource&) = default;

    // The whole state as text (the generator's standard text form: the same on every library),
    // and back. A read of text that is no such state fails the stream and keeps the source.
    friend std::ostream& operator<<(std::ostream& out, const RandomSource& source);
    friend std::istream& operator>>(std::istream& in, RandomSource& source);

private:
    std::mt19937 m_engine{5489u};
};

}  // namespace engine
