// A short fingerprint of the tables a game loaded, so that every result names the tables it
// was played on.
#pragma once

#include <string>

namespace hexmerge::sim {

// The first 16 hex digits of the SHA-256 of the game's tables (piece, weight, drop, constant,
// text and advert tables) as the loaded resources hold them. Call after the game has started.
std::string LoadedTablesDigest();

}  // namespace hexmerge::sim
