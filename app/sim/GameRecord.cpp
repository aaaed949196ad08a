// games.csv and the workers' JSON lines for GameRecord.
#include "GameRecord.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace hexmerge::sim {
namespace {

// Turns an id-to-count map into a JSON object such as {"12": 3}. The ids go through std::to_string
// because JSON keys are strings; handed over directly, a map with int keys would become an array
// of pairs. Starting from object() makes an empty map {} rather than null.
nlohmann::json IdMap(const std::map<int, int>& map) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [id, count] : map) {
        json[std::to_string(id)] = count;
    }
    return json;
}

// The inverse of IdMap. A key that does not start with a number makes std::stoi throw, and so does
// a count that is not a number.
std::map<int, int> IdMapFrom(const nlohmann::json& json) {
    std::map<int, int> map;
    for (const auto& [id, count] : json.items()) {
        map[std::stoi(id)] = count.get<int>();
    }
    return map;
}

int ValueOr0(const std::map<int, int>& map, int id) {
    auto it = map.find(id);
    return it != map.end() ? it->second : 0;
}

// Splits at every comma and knows no quoting, so no value or column name may itself hold a comma.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        fields.push_back(field);
    }
    // getline yields nothing after a final comma, so the last empty field is added by hand: "a,b,"
    // gives three fields, not two. Without it a row ending in an empty value would fail the field
    // count check in ReadGamesCsv.
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back();
    }
    return fields;
}

// Accepts the text only if from_chars consumes all of it: "12x", " 12", "+12", an empty field and
// a number too large for long are all refused.
bool ReadNumber(const std::string& text, long* number) {
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, *number);
    return fault == std::errc() && stop == end && !text.empty();
}

}  // namespace

// The keys here must match those FromJson reads. refusedByScreen is not sent, so it is 0 in a
// record that has been through JSON.
nlohmann::json GameRecord::ToJson() const {
    return {{"game", game},
            {"seed", seed},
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
    // Only the game number may be missing, and then counts as 0; at() throws for every other
    // absent key.
    game.game = json.value("game", 0);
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

// These names must be spelled as KindName in GamePlayer.cpp spells them, since they are looked up
// as keys of highestLevel; a kind not found there is written as 0.
const std::vector<std::string>& KeptKinds() {
    static const std::vector<std::string> kinds{"basics", "tomb", "stone"};
    return kinds;
}

// Each run of other characters becomes one "_", and none is kept at either end: "Stone Axe (2)"
// becomes "stone_axe_2". This also keeps commas in item names out of the header.
std::string ColumnWord(const std::string& name) {
    std::string word;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty() && word.back() != '_') {
            word += '_';
        }
    }
    while (!word.empty() && word.back() == '_') {
        word.pop_back();
    }
    return word;
}

// Header and rows walk the same column lists in the same order, so a change to one needs the same
// change to the other. The columns come from CsvColumns and not from the games: an item nobody
// used still gets its 0, and an id absent from the lists is not written.
bool WriteGamesCsv(const std::string& path, const std::vector<GameRecord>& games,
                   const CsvColumns& columns) {
    std::ofstream out(path);
    out << "game,seed,turns,score";
    for (const std::string& kind : columns.kinds) {
        out << ",highest_" << kind;
    }
    out << ",end_reason,rescue_used";
    for (const auto& [id, name] : columns.items) {
        out << ",used_" << id << '_' << ColumnWord(name);
    }
    for (const auto& [id, name] : columns.barItems) {
        out << ",gained_" << id << '_' << ColumnWord(name);
    }
    out << ",drops_collected,steps,tier,policy,tables_digest\n";
    for (const GameRecord& game : games) {
        out << game.game << ',' << game.seed << ',' << game.turns << ',' << game.score;
        for (const std::string& kind : columns.kinds) {
            auto it = game.highestLevel.find(kind);
            out << ',' << (it != game.highestLevel.end() ? it->second : 0);
        }
        out << ',' << game.endReason << ',' << (game.rescueUsed ? 1 : 0);
        for (const auto& [id, name] : columns.items) {
            out << ',' << ValueOr0(game.itemsUsed, id);
        }
        for (const auto& [id, name] : columns.barItems) {
            out << ',' << ValueOr0(game.itemsGained, id);
        }
        out << ',' << game.dropsCollected << ',' << game.stepsUsed << ',' << game.tier << ','
            << columns.policy << ',' << columns.tablesDigest << '\n';
    }
    // Closing flushes what is still buffered, so a write that fails only at the end is seen by the
    // check that follows.
    out.close();
    return !out.fail();
}

// Fields are matched by header name, so column order does not matter. A fault discards the rows
// already read and returns an empty list. A file with only a header also returns an empty list,
// but leaves error untouched, which tells the two apart if the caller passes it in empty.
std::vector<GameRecord> ReadGamesCsv(const std::string& path, std::string* error) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        *error = "cannot read " + path;
        return {};
    }
    const std::vector<std::string> header = SplitCsvLine(line);
    std::vector<GameRecord> games;
    for (int lineNumber = 2; std::getline(in, line); ++lineNumber) {
        const std::vector<std::string> fields = SplitCsvLine(line);
        const std::string where = path + " line " + std::to_string(lineNumber);
        // This also stops a blank line, which splits into no fields, and a row cut short.
        if (fields.size() != header.size()) {
            *error = where + ": the row has " + std::to_string(fields.size()) +
                     " fields, the header " + std::to_string(header.size());
            return {};
        }
        GameRecord game;
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string& name = header[i];
            const std::string& value = fields[i];
            // The text columns must be dealt with before ReadNumber, which would refuse them.
            if (name == "end_reason") {
                game.endReason = value;
                continue;
            }
            if (name == "policy" || name == "tables_digest") {
                continue;  // the same in every row; the run keeps them in summary.json
            }
            long number = 0;
            if (!ReadNumber(value, &number)) {
                *error = where + ": " + name + " is \"" + value + "\", not a whole number";
                return {};
            }
            const int count = static_cast<int>(number);
            if (name == "game") {
                game.game = count;
            } else if (name == "seed") {
                // Taken from number and not from count, because a seed such as 3000000000 does not
                // fit in an int.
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
                // std::stoi stops at the first character that is not a digit, so "used_12_axe"
                // loses its prefix, leaves "12_axe" and yields id 12. Zeros are stored too, so a
                // record read back has an entry for every item column, unlike the one that was
                // played.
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
