// Lints a set of tables: faults the game would not report at start-up but a player would meet.
#pragma once

#include <string>
#include <vector>

namespace hexmerge::sim {

// One line per finding; empty when the tables are sound. A set the game cannot start on gives
// the one finding that says why.
std::vector<std::string> CheckTables(const std::string& resources);

}  // namespace hexmerge::sim
