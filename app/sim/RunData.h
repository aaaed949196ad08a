// One set of simulated games with what the report needs of it, and its summary.json.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRecord.h"

namespace hexmerge::sim {

struct Measure {
    std::string key;             // as in summary.json
    std::string label;           // plain words for the report
    std::vector<double> values;  // one per game
};

struct RunData {
    std::string label;  // how the report names the set
    std::vector<GameRecord> games;
    // resources, policy, seed, max turns, tables digest
    nlohmann::json settings;
    nlohmann::json drawShares;  // [{"turn", "piece", "share"}], the draws by turn
    std::map<int, std::string> pieceNames;
    CsvColumns columns;
    int gamesAsked = 0;        // the games the run was to play
    bool interrupted = false;  // Ctrl-C stopped it: `games` holds those finished by then
};

// Turns are grouped in windows of this many for the share of draws.
constexpr int kDrawWindow = 10;

// The measures of `games`, with the item columns of both `games` and `other`, so that two sets
// compare measure by measure. Items are named from `names` where it knows them.
std::vector<Measure> MeasuresOf(const std::vector<GameRecord>& games,
                                const std::vector<GameRecord>& other = {},
                                const std::map<int, std::string>& names = {});
// How many games ended with `reason`.
int CountEndedBy(const std::vector<GameRecord>& games, const std::string& reason);
// The share of each piece among the current pieces, by window of turns.
nlohmann::json DrawSharesOf(const std::vector<GameRecord>& games);
// summary.json: the settings, then per measure mean, median and percentiles with intervals.
nlohmann::json SummaryOf(const RunData& run);
// Writes games.csv and summary.json into `folder`.
bool WriteRunFolder(const std::string& folder, const RunData& run, std::string* error);
// Reads a folder written by WriteRunFolder.
bool ReadRunFolder(const std::string& folder, RunData* run, std::string* error);

}  // namespace hexmerge::sim
