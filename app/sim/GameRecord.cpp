// games.csv and the workers' JSON lines for GameRecord.
#include "GameRecord.h"

#include <fstream>
#include <set>
#include <sstream>

namespace hexmerge::sim {
namespace {

nlohmann::json IdMap(const std::map<int, int>& map) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [id, count] : map) {
        json[std::to_string(id)] = count;
    }
    return json;
}

std::map<int, int> IdMapFrom(const nlohmann::json& json) {
    std::map<int, int> map;
    for (const auto& [id, count] : json.items()) {
        map[std::stoi(id)] = count.get<int>();
    }
    return map;
}

struct Columns {
    std::set<std::string> kinds;
    std::set<int> used;
    std::set<int> gained;
};

Columns ColumnsOf(const std::vector<GameRecord>& games) {
    Columns columns;
    for (const GameRecord& game : games) {
        for (const auto& [kind, level] : game.highestLevel) {
            columns.kinds.insert(kind);
        }
        for (const auto& [id, count] : game.itemsUsed) {
            columns.used.insert(id);
        }
        for (const auto& [id, count] : game.itemsGained) {
            columns.gained.insert(id);
        }
    }
    return columns;
}

int ValueOr0(const std::map<int, int>& map, int id) {
    auto it = map.find(id);
    return it != map.end() ? it->second : 0;
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back();
    }
    return fields;
}

}  // namespace

nlohmann::json GameRecord::ToJson() const {
    return {{"seed", seed},
            {"turns", turns},
            {"score", score},
            {"highest", highestLevel},
            {"end", endReason},
            {"rescue", rescueUsed},
            {"used", IdMap(itemsUsed)},
            {"gained", IdMap(itemsGained)},
            {"drops", dropsCollected},
            {"steps", stepsUsed},
            {"tier", tier},
            {"draws", draws}};
}

GameRecord GameRecord::FromJson(const nlohmann::json& json) {
    GameRecord game;
    game.seed = json.at("seed").get<std::uint32_t>();
    game.turns = json.at("turns").get<int>();
    game.score = json.at("score").get<int>();
    game.highestLevel = json.at("highest").get<std::map<std::string, int>>();
    game.endReason = json.at("end").get<std::string>();
    game.rescueUsed = json.at("rescue").get<bool>();
    game.itemsUsed = IdMapFrom(json.at("used"));
    game.itemsGained = IdMapFrom(json.at("gained"));
    game.dropsCollected = json.at("drops").get<int>();
    game.stepsUsed = json.at("steps").get<int>();
    game.tier = json.at("tier").get<int>();
    game.draws = json.at("draws").get<std::vector<int>>();
    return game;
}

void WriteGamesCsv(const std::string& path, const std::vector<GameRecord>& games) {
    const Columns columns = ColumnsOf(games);
    std::ofstream out(path);
    out << "game,seed,turns,score";
    for (const std::string& kind : columns.kinds) {
        out << ",highest_" << kind;
    }
    out << ",end_reason,rescue_used";
    for (int id : columns.used) {
        out << ",used_" << id;
    }
    for (int id : columns.gained) {
        out << ",gained_" << id;
    }
    out << ",drops_collected,steps,tier\n";
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GameRecord& game = games[i];
        out << i << ',' << game.seed << ',' << game.turns << ',' << game.score;
        for (const std::string& kind : columns.kinds) {
            auto it = game.highestLevel.find(kind);
            out << ',' << (it != game.highestLevel.end() ? it->second : 0);
        }
        out << ',' << game.endReason << ',' << (game.rescueUsed ? 1 : 0);
        for (int id : columns.used) {
            out << ',' << ValueOr0(game.itemsUsed, id);
        }
        for (int id : columns.gained) {
            out << ',' << ValueOr0(game.itemsGained, id);
        }
        out << ',' << game.dropsCollected << ',' << game.stepsUsed << ',' << game.tier << '\n';
    }
}

std::vector<GameRecord> ReadGamesCsv(const std::string& path, std::string* error) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        *error = "cannot read " + path;
        return {};
    }
    const std::vector<std::string> header = SplitCsvLine(line);
    std::vector<GameRecord> games;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = SplitCsvLine(line);
        if (fields.size() != header.size()) {
            *error = path + ": a row has " + std::to_string(fields.size()) +
                     " fields, the header " + std::to_string(header.size());
            return {};
        }
        GameRecord game;
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string& name = header[i];
            const std::string& value = fields[i];
            if (name == "end_reason") {
                game.endReason = value;
                continue;
            }
            const long number = std::stol(value);
            const int count = static_cast<int>(number);
            if (name == "seed") {
                game.seed = static_cast<std::uint32_t>(number);
            } else if (name == "turns") {
                game.turns = count;
            } else if (name == "score") {
                game.score = count;
            } else if (name.rfind("highest_", 0) == 0) {
                game.highestLevel[name.substr(8)] = count;
            } else if (name == "rescue_used") {
                game.rescueUsed = count != 0;
            } else if (name.rfind("used_", 0) == 0) {
                game.itemsUsed[std::stoi(name.substr(5))] = count;
            } else if (name.rfind("gained_", 0) == 0) {
                game.itemsGained[std::stoi(name.substr(7))] = count;
            } else if (name == "drops_collected") {
                game.dropsCollected = count;
            } else if (name == "steps") {
                game.stepsUsed = count;
            } else if (name == "tier") {
                game.tier = count;
            }
        }
        games.push_back(std::move(game));
    }
    return games;
}

}  // namespace hexmerge::sim
