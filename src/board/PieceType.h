#pragma once

#include <cstdint>

namespace hexmerge {

// The kinds of pieces; stored as a 32-bit integer in the tables and the saved game.
enum class PieceType : std::int32_t {
    Special = 0,
    Basics = 1,
    Animal = 2,
    Bird = 3,
    Tomb = 4,
    Stone = 5,
    Skill = 6,
};

}  // namespace hexmerge
