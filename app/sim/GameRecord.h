// The outcome of one simulated game, as a worker sends it and games.csv keeps it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hexmerge::sim {

struct GameRecord {
    int game = 0;  // its number in the run, from 0
    std::uint32_t seed = 0;
    int turns = 0;
    int score = 0;
    std::map<std::string, int> highestLevel;  // by kind name: the highest level that came up
    std::string endReason;                    // board full, turn limit, dead end, policy gave up
    bool rescueUsed = false;
    std::map<int, int> itemsUsed;    // item piece id -> times cast
    std::map<int, int> itemsGained;  // bar item id -> items that came onto the bar
    int dropsCollected = 0;
    int stepsUsed = 0;
    int tier = 0;            // the weight tier in force at the end, 1 for the first
    std::vector<int> draws;  // the current piece at the start of each turn
    // Presses and taps the screen turned down because the control or cell was not shown; a
    // policy that plays only what a player sees makes none. Not written to games.csv.
    int refusedByScreen = 0;

    nlohmann::json ToJson() const;
    static GameRecord FromJson(const nlohmann::json& json);
};

// The end reasons, in the order the report lists them.
inline constexpr const char* kEndBoardFull = "board full";
inline constexpr const char* kEndTurnLimit = "turn limit";
// Nothing a player could do would change the game, and the game does not end it.
inline constexpr const char* kEndDeadEnd = "dead end";
// The policy stopped finding moves that change anything while one existed.
inline constexpr const char* kEndPolicyGaveUp = "policy gave up";

// What games.csv has a column for whichever games were played: the kinds whose highest level
// is kept, every item of the tables and every item of the bar, with their names.
struct CsvColumns {
    std::vector<std::string> kinds;
    std::vector<std::pair<int, std::string>> items;     // id, name
    std::vector<std::pair<int, std::string>> barItems;  // id, name
    std::string policy;
    std::string tablesDigest;
};

// The kinds whose highest level a game keeps, in column order.
const std::vector<std::string>& KeptKinds();
// A name as a column name: lower case, words joined by "_".
std::string ColumnWord(const std::string& name);

// games.csv: one row per game, with the same columns for any game of the same tables. False
// when the file cannot be written whole.
bool WriteGamesCsv(const std::string& path, const std::vector<GameRecord>& games,
                   const CsvColumns& columns);
// Reads a games.csv written by WriteGamesCsv (the draws are not kept in it), naming the file
// and the line of a fault.
std::vector<GameRecord> ReadGamesCsv(const std::string& path, std::string* error);

}  // namespace hexmerge::sim
