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

// One line of JSON that is valid whatever the bytes: a log line or a stored string that is not
// UTF-8 has each bad byte replaced by U+FFFD.
std::string OneLine(const nlohmann::ordered_json& value);
// A piece of input quoted in an error message: at most `limit` bytes, cut at a character
// boundary, with the length of the whole when it was cut.
std::string Excerpt(const std::string& text, std::size_t limit = 80);

}  // namespace hexmerge::cli
