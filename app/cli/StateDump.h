#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace hexmerge::cli {

// Engine log lines gathered between two dumps.
struct LogLine {
    bool error = false;
    std::string text;
};

// The game's state as one JSON object; `log` is consumed.
nlohmann::ordered_json DumpState(std::vector<LogLine>& log);
// The board as text in its hexagonal layout, one cell as "TAG CODE".
std::string ShowBoard();
// Every stored preference, integers as numbers and strings as strings.
nlohmann::ordered_json DumpPrefs();

}  // namespace hexmerge::cli
