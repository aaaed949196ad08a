#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/PlayState.h"

namespace hexmerge::model {

// A whole game state as text and back: one "name value..." line a field, after a first line
// naming the format and its version, so a game can be kept, sent or looked at and comes back
// exactly, random source included.
std::string WriteStateText(const PlayState& state);

// Null for text that is not such a state; `error` then names the line and what is wrong there.
std::optional<PlayState> ReadStateText(std::string_view text, std::string* error);

}  // namespace hexmerge::model
