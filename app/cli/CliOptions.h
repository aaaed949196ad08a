#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hexmerge::cli {

// The command line shared by hexmerge-cli and the interactive game.
struct CliOptions {
    std::string resources;  // empty: the game's own
    std::string prefs;      // empty: the player's own store; ":memory:" a throw-away one
    std::optional<std::uint32_t> seed;
    float dt = 1.0f / 60.0f;
    std::optional<double> now;
    int languageId = 1;
    // Preferences stored before start-up, in order: (key, text) or (key, integer).
    struct Pref {
        std::string key;
        bool isInt = false;
        int intValue = 0;
        std::string text;
    };
    std::vector<Pref> prefsToStore;
    bool help = false;
};

// Parses argv; on a bad option returns nullopt and sets `error` to a sentence naming it.
std::optional<CliOptions> ParseCliOptions(int argc, char** argv, std::string* error);
std::string CliUsage(const std::string& program);

}  // namespace hexmerge::cli
