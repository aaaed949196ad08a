// The outcome of one simulated game, as a worker sends it and games.csv keeps it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hexmerge::sim {

struct GameRecord {
    std::uint32_t seed = 0;
    int turns = 0;
    int score = 0;
    std::map<std::string, int> highestLevel;  // by kind name: the highest level that came up
    std::string endReason;                    // board full, turn limit, stuck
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
inline constexpr const char* kEndStuck = "stuck";

// games.csv: one row per game; the item and kind columns are those that occur in any game.
void WriteGamesCsv(const std::string& path, const std::vector<GameRecord>& games);
// Reads a games.csv written by WriteGamesCsv (the draws are not kept in it).
std::vector<GameRecord> ReadGamesCsv(const std::string& path, std::string* error);

}  // namespace hexmerge::sim
