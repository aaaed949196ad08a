// Plays a set of games in parallel worker processes and gathers them into a RunData.
#pragma once

#include <cstdint>
#include <string>

#include "GamePlayer.h"
#include "RunData.h"

namespace hexmerge::sim {

struct RunSettings {
    GameSetup setup;
    int games = 1000;
    std::uint64_t seed = 1;
    int jobs = 1;
    bool quiet = false;
};

// Plays the games; false with `error` set when the game cannot start on the tables or a worker
// fails.
bool Simulate(const RunSettings& settings, const std::string& label, RunData* run,
              std::string* error);

}  // namespace hexmerge::sim
