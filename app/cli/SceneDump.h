#pragma once

#include <nlohmann/json.hpp>

namespace hexmerge::cli {

// The scene tree as the screen would draw it: every object with its own active flag, sibling
// order, anchored position, scale and, where present, its text, sprite, colours and alpha.
nlohmann::ordered_json DumpScene();

// The sounds and music started since `*seen` (an event number of the headless audio record),
// which moves to the end; "missed" counts starts that the bounded record no longer holds.
nlohmann::ordered_json DumpSounds(std::uint64_t* seen);

}  // namespace hexmerge::cli
