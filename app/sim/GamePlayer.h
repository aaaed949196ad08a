// Plays one game headless through the driver's session, a policy making every move.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "GameRecord.h"
#include "Policy.h"

namespace hexmerge::sim {

struct GameSetup {
    std::string resources;  // empty: the game's own
    std::string policy = "random";
    int maxTurns = 2000;
};

// Called with each move a policy makes and the screen it was made on (tests watch the moves).
using MoveWatcher = std::function<void(const cli::PlayerView&, const Move&)>;

// Plays a fresh game with `seed` on an in-memory store to the end-of-game panel, the turn limit
// or a standstill. Returns false with `error` set when the game cannot start.
bool PlayGame(const GameSetup& setup, std::uint32_t seed, GameRecord* record, std::string* error,
              const MoveWatcher& watcher = {});

// The seed of game `index` of a run seeded with `runSeed`.
std::uint32_t GameSeed(std::uint64_t runSeed, std::uint64_t index);

}  // namespace hexmerge::sim
